#include "search/files/file_search_page.h"

#include "search/page_controls.h"
#include "search/page_slider.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTreeWidget>

#include <tuple>

namespace netskim {

FileSearchPage::FileSearchPage(PageContext& context, QWidget* parent)
    : SearchPage(context, {"Specific File Search", "SFS", "SFSSock", "SFSTimer", 100}, parent) {
  std::tie(Label16, Text11, Command5) =
      addKeywordRow({"Label16", "Filename:", {120, 480, 735, 255},
                     "Text11", {960, 480, 1935, 285},
                     "Command5", "&Search", {3000, 480, 1215, 375}});
  ListView4 = place(makeReportList(this,
                                   {QStringLiteral("FileName"), QStringLiteral("FilePath"),
                                    QStringLiteral("FileSize")},
                                   {3440, 9102, 2540}),
                    "ListView4", {45, 960, 8655, 3300});
  Slider4 = place(makePageSlider(this, SliderTip::None), "Slider4", {1200, 4320, 6135, 255});
  setFocusProxy(Text11);
}

void FileSearchPage::startSearch() {}

// No search of its own yet: the site's root.
std::string FileSearchPage::requestPath(bool) { return "/"; }

void FileSearchPage::resetResultDisplay() { ListView4->clear(); }

}  // namespace netskim
