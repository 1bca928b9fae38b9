#include "app/tabs.h"

#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/image_search_page.h"
#include "search/page_check/page_check_page.h"
#include "search/web/web_search_page.h"

namespace netskim {
namespace {

template <typename Page>
SearchPage* makePage(PageContext& context, QWidget* parent) {
  return new Page(context, parent);
}

}  // namespace

const TabList& windowTabs() {
  static const TabList tabs = {
      {.name = "web", .option = "web", .makePage = makePage<WebSearchPage>},
      {.name = "page check", .option = "page", .makePage = makePage<PageCheckPage>},
      {.name = "image", .option = "images", .makePage = makePage<ImageSearchPage>},
      {.name = "download", .option = "downloads", .makePage = makePage<DownloadSearchPage>},
      {.name = "file", .option = "files", .makePage = makePage<FileSearchPage>},
  };
  return tabs;
}

std::vector<std::string> tabOptions(const TabList& tabs) {
  std::vector<std::string> options;
  for (const TabDescriptor& tab : tabs) options.emplace_back(tab.option);
  return options;
}

}  // namespace netskim
