#include "search/web/web_search_page.h"

#include "search/page_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
}

void WebSearchPage::startSearch() {}

void WebSearchPage::receiveBody(const std::string& body) { Text2.set(body); }

void WebSearchPage::clearBody() { Text2.set({}); }

void WebSearchPage::resetResultDisplay() { ListView1->clear(); }

}  // namespace netskim
