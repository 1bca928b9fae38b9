#include "search/web/web_search_page.h"

#include "search/page_controls.h"
#include "search/web/web_query.h"
#include "ui/url_opener.h"

#include <QSlider>
#include <QTreeWidget>

namespace netskim {
namespace {

const KeywordSearchPage::Descriptor kWebTab = {
    {"Search The Internet", "STI", "NetSock", "STITimer", 10},
    {"Label1", "Keyword/s:", {120, 480, 855, 255}, "Text1", {960, 480, 1935, 285}, "Command1",
     "&Search ", {3000, 480, 1215, 375}},
    {{"Label2", "Pages Found:", {5640, 240, 1095, 255}, "Label3", "0", {6840, 240, 1815, 255}},
     {"Label4", "Search Speed:", {5640, 600, 1095, 255}, "Label5", kNoSearchTime.data(),
      {6840, 600, 1815, 255}}},
    KeywordSearchPage::ListLayout{"ListView1",
                                  {QStringLiteral("Website Address"),
                                   QStringLiteral("Short Description")},
                                  {2540, 2540},
                                  {45, 960, 8655, 3300},
                                  nullptr,
                                  0},
    std::nullopt,
    {"Slider1", {1200, 4320, 6135, 255}, SliderTip::ShowsPage},
    &Endpoints::webSearchHost,
    KeywordSearchPage::PageLimitAtSearch::Forgotten,
};

}  // namespace

WebSearchPage::WebSearchPage(PageContext& context, QWidget* parent)
    : KeywordSearchPage(context, kWebTab, parent) {
  onListOpen(resultList(), [this] { openSelectedPages(); });
}

void WebSearchPage::setColumnWidthsAtStartUp() { splitColumnsInHalf(resultList()); }

// Built when the socket connects, from the boxes as they are then.
std::string WebSearchPage::requestPath(bool) {
  return webSearchQuery(pagingLimit(), slider()->value(), keywords());
}

void WebSearchPage::clearResults() {
  KeywordSearchPage::clearResults();
  results_ = {};
}

void WebSearchPage::showResultPage(const std::string& page) {
  WebResults results = parseWebResults(page);
  if (!results.changed) return;
  clearResults();
  if (results.showNoSiteFound) {
    blankFigures();
    showNotice(QString::fromLatin1(kNoSiteFoundMessage));
    return;
  }
  std::vector<std::vector<std::string_view>> rows;
  for (const WebResultRow& row : results.rows) rows.push_back({row.address, row.title});
  addRows(rows);
  showFigure(0, fieldText(results.foundCount));
  showFigure(1, fieldText(results.searchTime));
  if (results.pageLimit) storePageLimit(*results.pageLimit);
  results_ = std::move(results);
}

void WebSearchPage::openSelectedPages() {
  for (int i = 0; i < resultList()->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = resultList()->topLevelItem(i);
    if (row->isSelected())
      openPageAddress(context_.urls, context_.messages, this, cellText(row, 0));
  }
}

}  // namespace netskim
