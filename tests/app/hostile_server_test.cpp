// Every tab against servers that misbehave, on loopback and through the real window: each
// behaviour ends with a clear outcome (the page handed over, or the error box), the tab at
// rest, and the tab searching again afterwards.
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
#include <QPushButton>

#include <functional>

using namespace netskim;
using namespace netskim::test;

namespace {

// One tab as the suite drives it: the box the user types into, and what a search needs typed.
struct Tab {
  const char* name;
  int index;
  std::function<QLineEdit*(TestWindow&)> fill;
};

const std::vector<Tab>& tabs() {
  static const std::vector<Tab> all = {
      {"web", 0,
       [](TestWindow& t) {
         named<QLineEdit>(&t.page<WebSearchPage>(), "Text1")->setText("x");
         return named<QLineEdit>(&t.page<WebSearchPage>(), "Text1");
       }},
      {"page check", 1,
       [](TestWindow& t) {
         PageCheckPage& page = t.page<PageCheckPage>();
         named<QLineEdit>(&page, "Text4")
             ->setText(QStringLiteral("127.0.0.1:%1/page.html").arg(t.server.port()));
         named<QLineEdit>(&page, "Text5")->setText("again");
         return named<QLineEdit>(&page, "Text4");
       }},
      {"image", 2,
       [](TestWindow& t) {
         named<QLineEdit>(&t.page<ImageSearchPage>(), "Text7")->setText("x");
         return named<QLineEdit>(&t.page<ImageSearchPage>(), "Text7");
       }},
      {"download", 3,
       [](TestWindow& t) {
         named<QLineEdit>(&t.page<DownloadSearchPage>(), "Text10")->setText("x");
         return named<QLineEdit>(&t.page<DownloadSearchPage>(), "Text10");
       }},
      {"file", 4,
       [](TestWindow& t) {
         named<QLineEdit>(&t.page<FileSearchPage>(), "Text11")->setText("x");
         return named<QLineEdit>(&t.page<FileSearchPage>(), "Text11");
       }},
  };
  return all;
}

SearchPage* pageOf(TestWindow& t, const Tab& tab) {
  return t.window->pages()[static_cast<std::size_t>(tab.index)];
}

// Shown and active, as the window's keys (Esc) need it to be.
void showWindow(TestWindow& t) {
  t.window->show();
  QVERIFY(QTest::qWaitForWindowExposed(t.window.get()));
  t.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
}

bool atRest(SearchPage* page) {
  return page->searchButton()->isEnabled() && !page->statusTimer().isActive() &&
         page->exchange().stateCode() == 0;
}

// Brings the tab to the front and starts its search as the user would, with the Search
// button.
QLineEdit* startSearch(TestWindow& t, const Tab& tab) {
  t.window->tabStrip->tabs()->setCurrentIndex(tab.index);
  QLineEdit* box = tab.fill(t);
  pageOf(t, tab)->searchButton()->click();
  return box;
}

void searchAndWait(TestWindow& t, const Tab& tab) {
  const int before = t.server.connections();
  startSearch(t, tab);
  QVERIFY(waitUntil([&] { return t.server.connections() > before; }));
  QVERIFY(waitUntil([&] { return atRest(pageOf(t, tab)); }, 20000));
}

// The page of a well-behaved server, without tags or quotes, which the page check would take
// out before its box gets the text.
const QByteArray kGoodBody = "searching again";

// The parsers may tell the user that a page held nothing; no error box may have been shown.
bool noErrorShown(const TestWindow& t) {
  for (const ShownMessage& shown : t.messages.shown)
    if (shown.title == "Error") return false;
  return true;
}

void expectSearchingAgain(TestWindow& t, const Tab& tab) {
  t.messages.shown.clear();
  t.server.queue(Reply::ok(kGoodBody));
  searchAndWait(t, tab);
  QCOMPARE(QByteArray::fromStdString(pageOf(t, tab)->body()), kGoodBody);
  QVERIFY(noErrorShown(t));
}

Reply bytes(const QByteArray& sent) {
  Reply reply;
  reply.bytes = sent;
  return reply;
}

Reply resetAfter(const QByteArray& sent) {
  Reply reply = bytes(sent);
  reply.resetAfter = true;
  return reply;
}

QString errorBox(int number, const QString& description) {
  return QStringLiteral("Error occurred.\r\nError #: %1\r\n").arg(number) + description;
}

const QString kCutOff =
    errorBox(1, "The connection closed before the response headers were complete");

}  // namespace

Q_DECLARE_METATYPE(netskim::test::Reply)

class HostileServerTest : public QObject {
  Q_OBJECT

 private slots:
  // What arrives decides: a page is handed over to the tab's box, anything that is no page
  // is the error box, and nothing is handed over.
  void everyTabEndsEveryResponseClearly_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("error");  // empty: the body is handed over
    QTest::addColumn<QByteArray>("body");

    Reply closeAtOnce;
    closeAtOnce.closeAtOnce = true;
    const QByteArray binary("nul\0and \xff\x01\x7f bytes", 18);
    Reply flood = bytes("HTTP/1.1 200 OK\r\n\r\n");
    flood.floodTo = HttpExchange::kDefaultResponseCap + (1 << 20);
    const struct {
      const char* behaviour;
      Reply reply;
      QString error;
      QByteArray body;
    } behaviours[] = {
        {"closed at once", closeAtOnce,
         errorBox(1, "The server closed the connection without sending a response"), {}},
        {"closed inside the header block", bytes("HTTP/1.1 200 OK\r\nContent-Type: te"), kCutOff,
         {}},
        {"reset inside the header block", resetAfter("HTTP/1.1 200 OK\r\nContent-Type: te"),
         kCutOff, {}},
        {"no header block", bytes("a page without headers"), {}, "a page without headers"},
        {"binary body", Reply::ok(binary), {}, binary},
        {"200 KiB header line",
         bytes("HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(200 * 1024, 'p') +
               "\r\n\r\nafter a long header"),
         {}, "after a long header"},
        // The header block ends at its first empty line, a bare LF LF too.
        {"bare LF line ends", bytes("HTTP/1.1 200 OK\nServer: bare\n\nbare body"), {},
         "bare body"},
        {"past the 64 MiB cap", flood,
         errorBox(4, "The response is larger than 64 MiB and was discarded"), {}},
        // A reset after the body reads as its end.
        {"reset after the body", resetAfter("HTTP/1.1 200 OK\r\n\r\nbody before the reset"), {},
         "body before the reset"},
    };
    for (const Tab& tab : tabs()) {
      for (const auto& b : behaviours) {
        QTest::addRow("%s, %s", tab.name, b.behaviour)
            << tab.index << b.reply << b.error << b.body;
      }
    }
  }

  void everyTabEndsEveryResponseClearly() {
    QFETCH(int, tab);
    QFETCH(Reply, reply);
    QFETCH(QString, error);
    QFETCH(QByteArray, body);
    TestWindow t;
    const Tab& driven = tabs()[static_cast<std::size_t>(tab)];
    SearchPage* page = pageOf(t, driven);
    t.server.queue(reply);
    searchAndWait(t, driven);
    if (error.isEmpty()) {
      QCOMPARE(QByteArray::fromStdString(page->body()), body);
      QVERIFY(noErrorShown(t));
    } else {
      QCOMPARE(t.messages.texts(), QStringList({error}));
      QCOMPARE(t.messages.shown.first().title, QStringLiteral("Error"));
      QCOMPARE(page->body(), std::string());
    }
    expectSearchingAgain(t, driven);
  }

  // A server that sends one byte every 20 ms: the window goes on working (another tab takes
  // typing), and Esc stops the search.
  void aTrickleLeavesTheWindowWorkingAndStops_data() {
    QTest::addColumn<int>("tab");
    for (const Tab& tab : tabs()) QTest::newRow(tab.name) << tab.index;
  }

  void aTrickleLeavesTheWindowWorkingAndStops() {
    QFETCH(int, tab);
    TestWindow t;
    const Tab& driven = tabs()[static_cast<std::size_t>(tab)];
    const Tab& other = tabs()[static_cast<std::size_t>((tab + 1) % tabs().size())];
    SearchPage* page = pageOf(t, driven);
    Reply trickle = Reply::ok(QByteArray(1000, 'z'));
    trickle.trickleChunk = 1;
    trickle.trickleIntervalMs = 20;
    t.server.queue(trickle);
    showWindow(t);
    QLineEdit* box = startSearch(t, driven);
    QVERIFY(waitUntil([&] { return page->exchange().responseBuffer().size() >= 5; }));

    t.window->tabStrip->tabs()->setCurrentIndex(other.index);
    QLineEdit* otherBox = other.fill(t);
    otherBox->clear();
    QTest::keyClicks(otherBox, "typed");
    QCOMPARE(otherBox->text(), QStringLiteral("typed"));
    QVERIFY(page->statusTimer().isActive());

    t.window->tabStrip->tabs()->setCurrentIndex(driven.index);
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(atRest(page));
    QCOMPARE(t.messages.texts(), QStringList({"User cancel the operation"}));
    QCOMPARE(page->body(), std::string());
    expectSearchingAgain(t, driven);
  }

  // A server that never answers: Esc stops the search, and what the server does later reaches
  // neither this tab nor the next one searching.
  void aSilentServerStopsWithoutLeakingIntoAnotherTab_data() {
    QTest::addColumn<int>("tab");
    for (const Tab& tab : tabs()) QTest::newRow(tab.name) << tab.index;
  }

  void aSilentServerStopsWithoutLeakingIntoAnotherTab() {
    QFETCH(int, tab);
    TestWindow t;
    const Tab& driven = tabs()[static_cast<std::size_t>(tab)];
    const Tab& other = tabs()[static_cast<std::size_t>((tab + 1) % tabs().size())];
    SearchPage* page = pageOf(t, driven);
    Reply silent;
    silent.closeAfter = false;
    t.server.queue(silent);
    showWindow(t);
    QLineEdit* box = startSearch(t, driven);
    QVERIFY(t.server.waitForRequests(1));
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(atRest(page));
    QCOMPARE(t.messages.texts(), QStringList({"User cancel the operation"}));

    t.messages.shown.clear();
    t.server.queue(Reply::ok("the other tabs page"));
    searchAndWait(t, other);
    // Both connections are closed on the window's side once the server has none open: what the
    // server does now reaches no tab.
    QVERIFY(waitUntil([&] { return t.server.openConnections() == 0; }));
    t.server.closeHeld();
    QCOMPARE(pageOf(t, other)->body(), std::string("the other tabs page"));
    QCOMPARE(page->body(), std::string());
    QVERIFY(atRest(page));
    QVERIFY(noErrorShown(t));
    expectSearchingAgain(t, driven);
  }
};

NETSKIM_TEST_MAIN(HostileServerTest)
#include "hostile_server_test.moc"
