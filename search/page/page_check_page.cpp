#include "search/page/page_check_page.h"

#include "search/page_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace netskim {

PageCheckPage::PageCheckPage(PageContext& context, QWidget* parent)
    : SearchPage(context, {"SPS", "SPSTimer", 100, HeaderStyle::PageCheck, false}, parent) {
  Label6 = addLabel(this, "Label6", QStringLiteral("URL:"), {120, 480, 495, 255});
  Text4 = addEntryBox(this, "Text4", Label6, {600, 480, 2055, 285});
  Label7 = addLabel(this, "Label7", QStringLiteral("Keyword/s:"), {2760, 480, 975, 255});
  Text5 = addEntryBox(this, "Text5", Label7, {3600, 480, 2055, 285});
  Combo1 = addDropDownList(this, "Combo1", {5760, 480, 1335, 315});
  Combo1->setAccessibleName(QStringLiteral("Match mode"));
  Command2 = addButton(this, "Command2", QStringLiteral("&Search"), {7200, 480, 1215, 375});
  ListView2 = addReportList(this, "ListView2",
                            {QStringLiteral("Keyword"), QStringLiteral("Found/Not Found")},
                            {2540, 2540}, {45, 960, 8655, 3615});
  setSearchButton(Command2);

  connect(Command2, &QPushButton::clicked, this, [this] { startSearch(); });
  // Enter in the address box only moves on to the keywords.
  connect(Text4, &QLineEdit::returnPressed, this, [this] { Text5->setFocus(); });
  connect(Text5, &QLineEdit::returnPressed, this, [this] { startSearch(); });
  connect(Text4, &QLineEdit::textChanged, this, [this] { Command2->setEnabled(true); });
  connect(Text5, &QLineEdit::textChanged, this, [this] { Command2->setEnabled(true); });
}

void PageCheckPage::startSearch() {}

void PageCheckPage::receiveBody(const std::string& body) { Text6.set(body); }

void PageCheckPage::clearBody() { Text6.set({}); }

void PageCheckPage::resetResultDisplay() { ListView2->clear(); }

}  // namespace netskim
