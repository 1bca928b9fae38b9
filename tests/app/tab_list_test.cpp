// The one tab list: the window makes its tabs from it, and a tab added to it is walked as
// the program's own are (its tag and page, Ctrl+Tab around, the layout, the stop command).
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "app/tabs.h"
#include "named.h"
#include "net/socket_state.h"
#include "search/keyword_search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/twips.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

namespace {

// A keyword tab the program does not have, laid out as the web tab is.
const KeywordSearchPage::Descriptor kMadeUpTab = {
    .traits = {.caption = "Made Up", .pageName = "MadeUp", .socketName = "MadeUpSock",
               .timerName = "MadeUpTimer", .timerInterval = 10},
    .keywordRow = {.labelName = "MadeUpLabel", .labelText = "Words:",
                   .labelBox = {120, 480, 855, 255}, .entryName = "MadeUpBox",
                   .entryBox = {960, 480, 1935, 285}, .buttonName = "MadeUpButton",
                   .buttonCaption = "&Search", .buttonBox = {3000, 480, 1215, 375}},
    .figures = {},
    .list = KeywordSearchPage::ListLayout{.name = "MadeUpList",
                                          .columns = {QStringLiteral("Page")},
                                          .columnWidths = {2540},
                                          .box = {45, 960, 8655, 3300}},
    .viewer = std::nullopt,
    .slider = {.name = "MadeUpSlider", .box = {1200, 4320, 6135, 255}, .tip = SliderTip::None},
    .site = &Endpoints::webSearchHost,
    .pageLimitAtSearch = KeywordSearchPage::PageLimitAtSearch::Forgotten,
};

// Asks for its keywords and lists each page it is given as one row.
class MadeUpPage : public KeywordSearchPage {
 public:
  MadeUpPage(PageContext& context, QWidget* parent)
      : KeywordSearchPage(context, kMadeUpTab, parent) {}

 protected:
  // The keywords go into the path as keywords() gives them: "words" in the box makes
  // "/made-up?q=words".
  std::string requestPath(bool) override { return "/made-up?q=" + keywords(); }
  // The whole page text becomes one row of one column, so a test can read back from the list
  // exactly what the server sent.
  void showResultPage(const std::string& page) override { addRows({{page}}); }
};

// Added at the end, so the program's own tabs keep their indexes and tags and the new one comes
// after them.
TabList withMadeUpTab() {
  TabList tabs = windowTabs();
  tabs.push_back({.name = "made up",
                  .option = "made-up",
                  .makePage = [](PageContext& context, QWidget* parent) -> SearchPage* {
                    return new MadeUpPage(context, parent);
                  }});
  return tabs;
}

// The number of the program's own tabs, which is also the index of the tab that withMadeUpTab()
// adds. In a window made without it, no tab has this index.
int lastTab() { return static_cast<int>(windowTabs().size()); }

// The tests of keys and focus need an active window, since hasFocus() is false for a box in an
// inactive one.
void showWindow(MainWindow& w) {
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Turns a widget's place in its parent back into the units of the descriptor. A twip is 1/1440
// inch, so at 96 dots per inch a pixel is 15 of them; the keyword box's numbers are multiples of
// 15 (1935 is 129 pixels) and come back without rounding.
QRect twipsOf(const QWidget* widget) {
  const QRect box = widget->geometry();
  return QRect(int(pixelsToTwips(box.x())), int(pixelsToTwips(box.y())),
               int(pixelsToTwips(box.width())), int(pixelsToTwips(box.height())));
}

}  // namespace

class TabListTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowHasATabForEachEntryOfTheList() {
    TestWindow t;
    QTabBar* tabs = t.window->tabStrip->tabs();
    QCOMPARE(tabs->count(), static_cast<int>(windowTabs().size()));
    QCOMPARE(t.window->pages().size(), windowTabs().size());
    for (int i = 0; i < tabs->count(); ++i) {
      QCOMPARE(tabs->tabText(i), t.window->pages()[std::size_t(i)]->caption());
      // Tags are text and count from 1, so the tab at index 0 carries "1".
      QCOMPARE(tabs->tabData(i).toString(), QString::number(i + 1));
    }
  }

  void anAddedTabTakesTheNextTagAndShowsItsPage() {
    TestWindow t(withMadeUpTab());
    MainWindow& w = *t.window;
    QTabBar* tabs = w.tabStrip->tabs();
    QCOMPARE(tabs->count(), lastTab() + 1);
    QCOMPARE(tabs->tabText(lastTab()), QStringLiteral("Made Up"));
    QCOMPARE(tabs->tabData(lastTab()).toString(), QString::number(lastTab() + 1));
    MadeUpPage& page = t.page<MadeUpPage>();
    // isHidden() rather than isVisible(): the window is not shown in this test, so no page would
    // be visible, whereas isHidden() tells whether the page itself was hidden.
    QVERIFY(page.isHidden());
    tabs->setCurrentIndex(lastTab());
    QVERIFY(!page.isHidden());
    for (SearchPage* other : w.pages())
      if (other != &page) QVERIFY(other->isHidden());
  }

  void ctrlTabTurnsRoundThroughTheAddedTab() {
    TestWindow t(withMadeUpTab());
    MainWindow& w = *t.window;
    showWindow(w);
    QTabBar* tabs = w.tabStrip->tabs();
    // Starts on the program's own last tab, so the first Ctrl+Tab must reach the added one and the
    // second must wrap round to index 0.
    tabs->setCurrentIndex(lastTab() - 1);
    // The key goes to the page and not to a box in it, yet the keyboard must end up in the next
    // tab's keyword box.
    QTest::keyClick(w.pages()[std::size_t(lastTab() - 1)], Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), lastTab());
    QVERIFY(named<QLineEdit>(&t.page<MadeUpPage>(), "MadeUpBox")->hasFocus());
    QTest::keyClick(&t.page<MadeUpPage>(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
    // Qt reports Tab with Shift held as Key_Backtab, so the way back is sent as that key. From
    // index 0 it wraps to the added tab.
    QTest::keyClick(w.pages().front(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs->currentIndex(), lastTab());
  }

  // Laid out as the web tab, its controls follow the window as the web tab's do.
  void theLayoutScalesTheAddedTab() {
    TestWindow t(withMadeUpTab());
    MainWindow& w = *t.window;
    showWindow(w);
    const auto* box = named<QLineEdit>(&t.page<MadeUpPage>(), "MadeUpBox");
    // Takes the first line edit found in the web page, without naming it; findChild() gives null
    // if there is none, hence the check before it is used.
    const auto* webBox = w.pages().front()->findChild<QLineEdit*>();
    QVERIFY(webBox);
    // Before the resize the box must stand exactly where the descriptor puts it.
    QCOMPARE(twipsOf(box), QRect(960, 480, 1935, 285));
    // Twice 9120 by 6510 must double the box's width from 1935 to 3870. The wait gives the new
    // layout time to arrive; after it, place and size are compared with the web tab's box instead
    // of with fixed numbers.
    w.setOuterSizeTwips(2 * 9120, 2 * 6510);
    QVERIFY(waitUntil([&] { return twipsOf(box).width() == 2 * 1935; }));
    QCOMPARE(twipsOf(box), twipsOf(webBox));
    QCOMPARE(twipsOf(&t.page<MadeUpPage>()), twipsOf(w.pages().front()));
  }

  // Its search asks its site, and the stop command ends it while it is the tab in front.
  void theAddedTabSearchesAndStops() {
    TestWindow t(withMadeUpTab());
    Reply heldOpen;
    heldOpen.bytes = "HTTP/1.1 200 OK\r\n\r\npartial";
    heldOpen.closeAfter = false;
    // Queued for one request, so the second search further down gets the server's ordinary reply.
    t.server.queue(heldOpen);
    MainWindow& w = *t.window;
    showWindow(w);
    w.tabStrip->tabs()->setCurrentIndex(lastTab());
    MadeUpPage& page = t.page<MadeUpPage>();
    named<QLineEdit>(&page, "MadeUpBox")->setText("words");
    // Goes through the real button, so the path asked for also shows that the box's text reached
    // requestPath().
    named<QPushButton>(&page, "MadeUpButton")->click();
    QVERIFY(t.server.waitForRequests(1));
    QVERIFY(t.server.requests().first().startsWith("GET /made-up?q=words HTTP/1.1\r\n"));
    // Waits for the first bytes, so the stop cuts off a reply that is under way.
    QVERIFY(waitUntil([&] { return !page.exchange().responseBuffer().empty(); }));
    w.stopAction->trigger();
    QCOMPARE(t.messages.texts(), QStringList({"User cancel the operation"}));
    QCOMPARE(page.exchange().stateCode(), int(StateClosed));
    // Needed for the second search as well: click() does nothing on a disabled button.
    QVERIFY(page.searchButton()->isEnabled());

    // Asked again, its site's page comes back as a row.
    named<QPushButton>(&page, "MadeUpButton")->click();
    auto* list = named<QTreeWidget>(&page, "MadeUpList");
    QVERIFY(waitUntil([&] { return list->topLevelItemCount() == 1; }));
    // The row holds the second reply alone, with nothing of the "partial" that came before the
    // stop.
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("<html></html>"));
  }
};

NETSKIM_TEST_MAIN(TabListTest)
#include "tab_list_test.moc"
