#include "search/page/page_check_page.h"

#include "search/page_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace netskim {

PageCheckPage::PageCheckPage(PageContext& context, QWidget* parent)
    : SearchPage(context,
                 {"Specific Page Search", "SPS", "PageSock", "SPSTimer", 100,
                  {HeaderStyle::PageCheck, false}},
                 parent) {
  Label6 = addLabel("Label6", QStringLiteral("URL:"), {120, 480, 495, 255});
  // Enter in the address box only moves on to the keywords.
  Text4 = addSearchEntry("Text4", Label6, {600, 480, 2055, 285}, EnterKey::Ignored);
  Label7 = addLabel("Label7", QStringLiteral("Keyword/s:"), {2760, 480, 975, 255});
  Text5 = addSearchEntry("Text5", Label7, {3600, 480, 2055, 285}, EnterKey::StartsSearch);
  Combo1 = place(new QComboBox(this), "Combo1", {5760, 480, 1335, 315});
  Combo1->setAccessibleDescription(QStringLiteral("Match mode"));
  Command2 = addSearchButton("Command2", "&Search", {7200, 480, 1215, 375});
  ListView2 = place(makeReportList(this, {QStringLiteral("Keyword"),
                                          QStringLiteral("Found/Not Found")},
                                   {2540, 2540}),
                    "ListView2", {45, 960, 8655, 3615});
  setFocusProxy(Text4);
  connect(Text4, &QLineEdit::returnPressed, this, [this] { Text5->setFocus(); });
}

void PageCheckPage::startSearch() {}

void PageCheckPage::setColumnWidthsAtStartUp() { splitColumnsInHalf(ListView2); }

void PageCheckPage::fillChoicesAtStartUp() {
  Combo1->addItems({QStringLiteral("Any Keyword"), QStringLiteral("All Keyword/s"),
                    QStringLiteral("Exact Search")});
  Combo1->setCurrentIndex(0);
}

// No check of its own yet: the site's root.
std::string PageCheckPage::requestPath(bool) { return "/"; }

void PageCheckPage::resetResultDisplay() { ListView2->clear(); }

}  // namespace netskim
