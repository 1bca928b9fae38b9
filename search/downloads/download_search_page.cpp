#include "search/downloads/download_search_page.h"

#include "search/page_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace netskim {

DownloadSearchPage::DownloadSearchPage(PageContext& context, QWidget* parent)
    : SearchPage(context, {"SFD", "SFDTimer", 100}, parent) {
  Label13 = addLabel(this, "Label13", QStringLiteral("Keyword/s:"), {120, 480, 1095, 255});
  Text10 = addEntryBox(this, "Text10", Label13, {960, 480, 1935, 285});
  Command4 = addButton(this, "Command4", QStringLiteral("&Search"), {3000, 480, 1215, 375});
  Label14 = addLabel(this, "Label14", QStringLiteral("Files Found:"), {5640, 480, 855, 255});
  Label15 = addLabel(this, "Label15", QStringLiteral("0"), {6840, 480, 1815, 255});
  ListView3 = addReportList(this, "ListView3",
                            {QStringLiteral("Program Name"), QStringLiteral("Description"),
                             QStringLiteral("OS"), QStringLiteral("File Size"),
                             QStringLiteral("License")},
                            {3493, 4630, 3413, 1746, 1773}, {45, 960, 8655, 3300});
  Slider3 = addPageSlider(this, "Slider3", {1200, 4320, 6135, 255});
  setSearchButton(Command4);

  connect(Command4, &QPushButton::clicked, this, [this] { startSearch(); });
  connect(Text10, &QLineEdit::returnPressed, this, [this] { startSearch(); });
  connect(Text10, &QLineEdit::textChanged, this, [this] { Command4->setEnabled(true); });
}

void DownloadSearchPage::startSearch() {}

void DownloadSearchPage::receiveBody(const std::string& body) { Text12.set(body); }

void DownloadSearchPage::clearBody() { Text12.set({}); }

void DownloadSearchPage::resetResultDisplay() { ListView3->clear(); }

}  // namespace netskim
