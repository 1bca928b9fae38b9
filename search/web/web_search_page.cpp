#include "search/web/web_search_page.h"

#include "search/page_controls.h"
#include "search/web/web_notes_strip.h"
#include "search/web/web_query.h"
#include "ui/url_opener.h"

#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace netskim {
namespace {

const KeywordSearchPage::Descriptor kWebTab = {
    .traits = {.caption = "Search The Internet", .pageName = "STI", .socketName = "NetSock",
               .timerName = "STITimer", .timerInterval = 10},
    .keywordRow = {.labelName = "Label1", .labelText = "Keyword/s:",
                   .labelBox = {120, 480, 855, 255}, .entryName = "Text1",
                   .entryBox = {960, 480, 1935, 285}, .buttonName = "Command1",
                   .buttonCaption = "&Search ", .buttonBox = {3000, 480, 1215, 375}},
    .figures = {{.captionName = "Label2", .caption = "Pages Found:",
                 .captionBox = {5640, 240, 1095, 255}, .figureName = "Label3", .blank = "0",
                 .figureBox = {6840, 240, 1815, 255}},
                {.captionName = "Label4", .caption = "Search Speed:",
                 .captionBox = {5640, 600, 1095, 255}, .figureName = "Label5",
                 .blank = kNoSearchTime.data(), .figureBox = {6840, 600, 1815, 255}}},
    .list = KeywordSearchPage::ListLayout{
        .name = "ListView1",
        .columns = {QStringLiteral("Website Address"), QStringLiteral("Short Description")},
        .columnWidths = {2540, 2540},
        .box = {45, 960, 8655, 3300},
        .addressColumn = 0},
    .viewer = std::nullopt,
    .slider = {.name = "Slider1", .box = {1200, 4320, 6135, 255}, .tip = SliderTip::ShowsPage},
    .site = &Endpoints::webSearchHost,
    .pageLimitAtSearch = KeywordSearchPage::PageLimitAtSearch::Forgotten,
};

}  // namespace

WebSearchPage::WebSearchPage(PageContext& context, QWidget* parent)
    : KeywordSearchPage(context, kWebTab, parent) {
  onListOpen(resultList(), [this] { openSelectedPages(); });
  // The instance's words are searched as typed words; its answer's link opens as a row's does.
  notes_ = new WebNotesStrip(
      resultList(), searchButton(), [this](const QString& words) { searchFor(words); },
      [this](const QString& link) {
        openPageAddress(context_.urls, context_.messages, this, link);
      },
      this);
}

void WebSearchPage::showAnswerNotes(const SearchNotes& notes) { notes_->showNotes(notes); }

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
  if (results.showNoSiteFound) {
    if (!keepShownPage()) {
      clearResults();
      blankFigures();
    }
    showNotice(QString::fromLatin1(kNoSiteFoundMessage));
    return;
  }
  replaceShownPage();
  std::vector<std::vector<std::string_view>> rows;
  for (const WebResultRow& row : results.rows) rows.push_back({row.address, row.title});
  addRows(rows);
  // A count that is what came so far says so.
  showFigure(0, results.cameSoFar.empty()
                    ? fieldText(results.foundCount)
                    : fieldText(results.cameSoFar) + QStringLiteral(" so far"));
  showFigure(1, fieldText(results.searchTime));
  if (results.pageLimit) storePageLimit(*results.pageLimit);
  results_ = std::move(results);
}

// In the order the rows are shown.
void WebSearchPage::openSelectedPages() {
  for (const QTreeWidgetItem* row : resultList()->selectedShownRows())
    openPageAddress(context_.urls, context_.messages, this, cellText(row, 0));
}

}  // namespace netskim
