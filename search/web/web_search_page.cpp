#include "search/web/web_search_page.h"

#include "app/url_opener.h"
#include "search/page_controls.h"
#include "search/paging_window.h"
#include "search/web/web_query.h"
#include "search/web/web_results.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>

namespace netskim {

WebSearchPage::WebSearchPage(PageContext& context, QWidget* parent)
    : SearchPage(context, {"STI", "STITimer", 10}, parent) {
  Label1 = addLabel(this, "Label1", QStringLiteral("Keyword/s:"), {120, 480, 855, 255});
  Text1 = addEntryBox(this, "Text1", Label1, {960, 480, 1935, 285});
  Command1 = addButton(this, "Command1", QStringLiteral("&Search "), {3000, 480, 1215, 375});
  Label2 = addLabel(this, "Label2", QStringLiteral("Pages Found:"), {5640, 240, 1095, 255});
  Label3 = addLabel(this, "Label3", QStringLiteral("0"), {6840, 240, 1815, 255});
  Label4 = addLabel(this, "Label4", QStringLiteral("Search Speed:"), {5640, 600, 1095, 255});
  Label5 = addLabel(this, "Label5", QStringLiteral("0.0 Second/s"), {6840, 600, 1815, 255});
  ListView1 = addReportList(this, "ListView1",
                            {QStringLiteral("Website Address"), QStringLiteral("Short Description")},
                            {2540, 2540}, {45, 960, 8655, 3300});
  Slider1 = addPageSlider(this, "Slider1", {1200, 4320, 6135, 255});
  setSearchButton(Command1);

  connect(Command1, &QPushButton::clicked, this, [this] { startSearch(); });
  connect(Text1, &QLineEdit::returnPressed, this, [this] { startSearch(); });
  connect(Text1, &QLineEdit::textChanged, this, [this] { Command1->setEnabled(true); });
  connect(Slider1, &QSlider::valueChanged, this, [this] { changePage(); });
  onListOpen(ListView1, [this] { openSelectedPages(); });
  Text2.onChange([this](const std::string& page) { showResults(page); });
}

void WebSearchPage::startSearch() {
  if (!keywordsGiven(Text1)) return;
  statusTimer().start();
  resetPageSlider(Slider1);
  Command1->setEnabled(false);
  clearResults();
  Text3.set({});
  fetchResultPage();
}

void WebSearchPage::changePage() {
  const PagingWindow moved = movePagingWindow(
      {Slider1->minimum(), Slider1->maximum(), Slider1->value()}, Text3.text());
  {
    const QSignalBlocker quiet(Slider1);
    Slider1->setMaximum(moved.maximum);
    Slider1->setMinimum(moved.minimum);
    Slider1->setValue(moved.value);
  }
  clearResults();
  statusTimer().start();
  fetchResultPage();
}

void WebSearchPage::clearResults() {
  Label3->setText(QStringLiteral("0"));
  Label5->setText(QString::fromLatin1(kNoSearchTime));
  List1.clear();
  List2.clear();
  List3.clear();
  List4.clear();
  ListView1->clear();
  Text2.set({});
}

void WebSearchPage::fetchResultPage() {
  // The request is built when the socket connects, from the boxes as they are then.
  startExchange(context_.endpoints.webSearchHost, [this] {
    return webSearchQuery(Text3.text(), Slider1->value(), Text1->text().toLatin1().toStdString());
  });
}

void WebSearchPage::showResults(const std::string& page) {
  const WebResults results = parseWebResults(page);
  if (!results.changed) return;
  ListView1->clear();
  List1.clear();
  for (PagePosition start : results.linkStarts) List1.push_back(std::to_string(start));
  if (results.showNoSiteFound) {
    Label3->setText(QStringLiteral("0"));
    Label5->setText(QString::fromLatin1(kNoSearchTime));
    showNotice(QString::fromLatin1(kNoSiteFoundMessage));
    return;
  }
  List3 = results.rawTitles;
  for (const WebResultRow& row : results.rows) {
    List2.push_back(row.address);
    List4.push_back(row.title);
    new QTreeWidgetItem(ListView1, {QString::fromLatin1(row.address), QString::fromLatin1(row.title)});
  }
  Label3->setText(QString::fromLatin1(results.foundCount));
  Label5->setText(QString::fromLatin1(results.searchTime));
  if (results.pageLimit) Text3.set(*results.pageLimit);
  if (results.enableSlider) Slider1->setEnabled(true);
  if (results.sliderMaximum) {
    const QSignalBlocker quiet(Slider1);
    Slider1->setMaximum(*results.sliderMaximum);
  }
}

void WebSearchPage::openSelectedPages() {
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = ListView1->topLevelItem(i);
    if (row->isSelected()) context_.urls.open(row->text(0));
  }
}

void WebSearchPage::receiveBody(const std::string& body) { Text2.set(body); }

void WebSearchPage::clearBody() { Text2.set({}); }

void WebSearchPage::resetResultDisplay() { ListView1->clear(); }

}  // namespace netskim
