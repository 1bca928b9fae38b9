#include "search/files/file_search_page.h"

#include "search/page_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace netskim {

FileSearchPage::FileSearchPage(PageContext& context, QWidget* parent)
    : SearchPage(context, {"SFS", "SFSTimer", 100}, parent) {
  Label16 = addLabel(this, "Label16", QStringLiteral("Filename:"), {120, 480, 735, 255});
  Text11 = addEntryBox(this, "Text11", Label16, {960, 480, 1935, 285});
  Command5 = addButton(this, "Command5", QStringLiteral("&Search"), {3000, 480, 1215, 375});
  ListView4 = addReportList(this, "ListView4",
                            {QStringLiteral("FileName"), QStringLiteral("FilePath"),
                             QStringLiteral("FileSize")},
                            {3440, 9102, 2540}, {45, 960, 8655, 3300});
  Slider4 = addPageSlider(this, "Slider4", {1200, 4320, 6135, 255});
  setSearchButton(Command5);

  connect(Command5, &QPushButton::clicked, this, [this] { startSearch(); });
  connect(Text11, &QLineEdit::returnPressed, this, [this] { startSearch(); });
  connect(Text11, &QLineEdit::textChanged, this, [this] { Command5->setEnabled(true); });
}

void FileSearchPage::startSearch() {}

void FileSearchPage::receiveBody(const std::string& body) { Text16.set(body); }

void FileSearchPage::clearBody() { Text16.set({}); }

void FileSearchPage::resetResultDisplay() { ListView4->clear(); }

}  // namespace netskim
