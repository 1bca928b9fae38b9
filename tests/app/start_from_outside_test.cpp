// A search asked from the command line: the tab it names comes to the front and searches the
// words as its Search button would; without words the tab only comes to the front, its box
// holding the keyboard.
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "named.h"
#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/image_search_page.h"
#include "search/page_check/page_check_page.h"
#include "search/web/web_search_page.h"
#include "test_main.h"
#include "test_window.h"

#include <QLineEdit>
#include <QTabBar>

using namespace netskim;
using namespace netskim::test;

namespace {

// The tab bar's current index is used directly as an index into pages(), so the answer holds as
// long as the pages stand in the order of their tabs.
SearchPage* inFront(const TestWindow& t) {
  return t.window->pages()[static_cast<std::size_t>(t.window->tabStrip->tabs()->currentIndex())];
}

template <typename Page>
bool isPage(SearchPage* page) {
  return dynamic_cast<Page*>(page) != nullptr;
}

}  // namespace

class StartFromOutsideTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a tab's option name with the page class expected in front and the name of its
  // keyword box. The class check travels as void*, a type a test column takes as it is, and the
  // test casts it back to the same signature before calling it.
  void searchesTheWordsOnTheTabNamed_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<void*>("isTab");
    QTest::addColumn<QString>("keywordBox");
    QTest::newRow("web") << "web" << reinterpret_cast<void*>(&isPage<WebSearchPage>)
                         << "Text1";
    QTest::newRow("images") << "images"
                            << reinterpret_cast<void*>(&isPage<ImageSearchPage>) << "Text7";
    QTest::newRow("downloads") << "downloads"
                               << reinterpret_cast<void*>(&isPage<DownloadSearchPage>) << "Text10";
    QTest::newRow("files") << "files"
                           << reinterpret_cast<void*>(&isPage<FileSearchPage>) << "Text11";
  }

  void searchesTheWordsOnTheTabNamed() {
    QFETCH(QString, tab);
    QFETCH(void*, isTab);
    QFETCH(QString, keywordBox);
    TestWindow t;
    t.window->startWith({.tab = tab.toStdString(), .words = {"red", "fox"}});
    QVERIFY(reinterpret_cast<bool (*)(SearchPage*)>(isTab)(inFront(t)));
    // The two words arrive as separate arguments and must stand in the box joined by one space.
    QCOMPARE(named<QLineEdit>(inFront(t), keywordBox.toLatin1().constData())->text(),
             QStringLiteral("red fox"));
    // A failed wait leaves the test here, so requests()[0] below is not read from an empty list.
    QVERIFY(t.server.waitForRequests(1));
    // Cuts the request down to its first line, so a word in a later header cannot pass the check.
    // The words are looked for one by one, which leaves open how the space between them is
    // encoded.
    const QByteArray line = t.server.requests()[0].left(t.server.requests()[0].indexOf('\r'));
    QVERIFY2(line.contains("red") && line.contains("fox"), line.constData());
  }

  void checksThePageAtTheAddressForTheWords() {
    TestWindow t;
    // On this tab the first word is the address and the next one is what to look for:
    // "localhost/news.html" must become a request for /news.html.
    t.window->startWith({.tab = "page", .words = {"localhost/news.html", "fox"}});
    QVERIFY(isPage<PageCheckPage>(inFront(t)));
    QVERIFY(t.server.waitForRequests(1));
    QVERIFY2(t.server.requests()[0].startsWith("GET /news.html HTTP/1.1\r\n"),
             t.server.requests()[0].constData());
  }

  // Without words nothing is asked; the keyboard is in the box that wants them.
  void withoutWordsOnlyBringsTheTabToTheFront() {
    TestWindow t;
    t.window->show();
    t.window->startWith({.tab = "downloads"});
    QVERIFY(isPage<DownloadSearchPage>(inFront(t)));
    // focusWidget() tells which child of the window holds its focus even while the window is not
    // the active one, so no wait for activation is needed.
    QCOMPARE(t.window->focusWidget(), named<QLineEdit>(inFront(t), "Text10"));
    // An address without words still asks nothing: the keyboard goes to Text5. With no address
    // either, as in the next call, it goes to Text4.
    t.window->startWith({.tab = "page", .words = {"localhost/news.html"}});
    QCOMPARE(t.window->focusWidget(), named<QLineEdit>(inFront(t), "Text5"));
    t.window->startWith({.tab = "page"});
    QCOMPARE(t.window->focusWidget(), named<QLineEdit>(inFront(t), "Text4"));
    QCOMPARE(t.server.connections(), 0);
    QVERIFY(t.messages.shown.isEmpty());
  }
};

NETSKIM_TEST_MAIN(StartFromOutsideTest)
#include "start_from_outside_test.moc"
