// The stop command: Esc and the toolbar's stop button end the search of the tab in front.
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "named.h"
#include "net/socket_state.h"
#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/image_search_page.h"
#include "search/page_check/page_check_page.h"
#include "search/web/web_search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/status_panels.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

namespace {

// A reply that never ends: the exchange stays running until it is stopped.
Reply heldOpen() {
  Reply reply;
  reply.bytes = "HTTP/1.1 200 OK\r\n\r\npartial";
  reply.closeAfter = false;
  return reply;
}

void startRunning(TestWindow& t, SearchPage* page) {
  page->searchButton()->setEnabled(false);
  page->statusTimer().start();
  const int before = t.server.requests().size();
  page->startExchange("127.0.0.1");
  QVERIFY(t.server.waitForRequests(before + 1));
  QVERIFY(waitUntil([&] { return !page->exchange().responseBuffer().empty(); }));
}

void showTab(MainWindow& w, int index) {
  w.show();
  w.tabStrip->tabs()->setCurrentIndex(index);
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
}

void expectStopped(TestWindow& t, SearchPage* page) {
  QCOMPARE(page->exchange().stateCode(), int(StateClosed));
  QVERIFY(page->searchButton()->isEnabled());
  QVERIFY(!page->statusTimer().isActive());
  QCOMPARE(t.window->statusPanels->connectionState(), QStringLiteral("Closed"));
  QCOMPARE(t.window->statusPanels->activity(), QString());
}

}  // namespace

class StopTest : public QObject {
  Q_OBJECT

 private slots:
  void escInTheKeywordBoxStopsTheRunningSearchOnce() {
    TestWindow t;
    t.server.defaultReply = heldOpen();
    MainWindow& w = *t.window;
    WebSearchPage& web = t.page<WebSearchPage>();
    showTab(w, 0);
    web.receiveBody("<p><a href=http://a.test/>A</a> of about <b>42</b> in <b>0.1</b>");
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItemCount(), 1);
    named<QLabel>(&web, "Label3")->setText("42");
    startRunning(t, &web);
    named<QLineEdit>(&web, "Text1")->setFocus();
    QTest::keyClick(named<QLineEdit>(&web, "Text1"), Qt::Key_Escape);

    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Critical);
    QCOMPARE(t.messages.shown.first().title, QStringLiteral("Netskim"));
    QCOMPARE(t.messages.shown.first().text, QStringLiteral("User cancel the operation"));
    expectStopped(t, &web);
    QCOMPARE(web.body(), std::string());
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItemCount(), 0);
    // The count and what had arrived stay as they were.
    QCOMPARE(named<QLabel>(&web, "Label3")->text(), QStringLiteral("42"));
    QVERIFY(web.exchange().responseBuffer().find("partial") != std::string::npos);
  }

  void stoppingAnIdleTabShowsNothing() {
    TestWindow t;
    t.window->stopAction->trigger();
    t.window->toolbar->actions()[3]->trigger();
    QVERIFY(t.messages.shown.isEmpty());
    QCOMPARE(t.window->statusPanels->connectionState(), QString());
  }

  void onlyTheTabInFrontIsStopped() {
    TestWindow t;
    t.server.queue(heldOpen());
    MainWindow& w = *t.window;
    WebSearchPage& web = t.page<WebSearchPage>();
    startRunning(t, &web);
    w.tabStrip->tabs()->setCurrentIndex(2);
    w.toolbar->actions()[3]->trigger();
    QVERIFY(t.messages.shown.isEmpty());
    QCOMPARE(web.exchange().stateCode(), int(StateConnected));
    QVERIFY(web.statusTimer().isActive());
  }

  void stoppingTheImageTabShowsTheBlankPage() {
    TestWindow t;
    t.server.defaultReply = heldOpen();
    MainWindow& w = *t.window;
    t.showImageTab();
    startRunning(t, &t.page<ImageSearchPage>());
    t.viewer()->navigations.clear();
    w.toolbar->actions()[3]->trigger();
    QCOMPARE(t.messages.texts(), QStringList({"User cancel the operation"}));
    expectStopped(t, &t.page<ImageSearchPage>());
    QCOMPARE(t.viewer()->navigations, QStringList({t.directory.path() + "/blank.html"}));
  }

  void stoppingTheFileTabLeavesTheDownloadSearchRunning() {
    TestWindow t;
    t.server.defaultReply = heldOpen();
    MainWindow& w = *t.window;
    startRunning(t, &t.page<DownloadSearchPage>());
    startRunning(t, &t.page<FileSearchPage>());
    w.tabStrip->tabs()->setCurrentIndex(4);
    w.stopAction->trigger();
    QCOMPARE(t.page<FileSearchPage>().exchange().stateCode(), int(StateClosed));
    QCOMPARE(t.page<DownloadSearchPage>().exchange().stateCode(), int(StateConnected));
    QVERIFY(t.page<DownloadSearchPage>().statusTimer().isActive());
  }

  void escInBoxesWithoutAStopOfTheirOwnStopsTheTabInFront_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("Text4") << 1;
    QTest::newRow("Text7") << 2;
  }

  void escInBoxesWithoutAStopOfTheirOwnStopsTheTabInFront() {
    QFETCH(int, tab);
    TestWindow t;
    t.server.defaultReply = heldOpen();
    MainWindow& w = *t.window;
    showTab(w, tab);
    SearchPage* page = w.pages()[size_t(tab)];
    startRunning(t, page);
    QLineEdit* box = tab == 1 ? named<QLineEdit>(&t.page<PageCheckPage>(), "Text4")
                              : named<QLineEdit>(&t.page<ImageSearchPage>(), "Text7");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(t.messages.texts(), QStringList({"User cancel the operation"}));
    expectStopped(t, page);
  }

  void aStoppedTabCanSearchAgainAndComplete() {
    TestWindow t;
    t.server.queue(heldOpen());
    MainWindow& w = *t.window;
    startRunning(t, &t.page<FileSearchPage>());
    w.tabStrip->tabs()->setCurrentIndex(4);
    w.stopAction->trigger();
    t.page<FileSearchPage>().startExchange("127.0.0.1");
    QVERIFY(
        waitUntil([&] { return t.page<FileSearchPage>().body() == "<html></html>"; }));
  }
};

NETSKIM_TEST_MAIN(StopTest)
#include "stop_test.moc"
