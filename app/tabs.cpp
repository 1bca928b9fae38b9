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
      {.name = "web", .makePage = makePage<WebSearchPage>},
      {.name = "page check", .makePage = makePage<PageCheckPage>},
      {.name = "image", .makePage = makePage<ImageSearchPage>},
      {.name = "download", .makePage = makePage<DownloadSearchPage>},
      {.name = "file", .makePage = makePage<FileSearchPage>},
  };
  return tabs;
}

}  // namespace netskim
