// The HTTP exchange of every tab against the loopback server: request framing, the header
// cut, errors, the size cap, overlapping exchanges and the status panels.
#include "app/main_window.h"
#include "app/status_panels.h"
#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/image_search_page.h"
#include "search/page/page_check_page.h"
#include "search/web/web_search_page.h"
#include "request_lines.h"
#include "test_main.h"
#include "test_window.h"

#include <QPushButton>
#include <QSet>

using namespace netskim;
using namespace netskim::test;

namespace {

SearchPage* pageNamed(MainWindow& w, const QString& name) {
  for (SearchPage* page : w.pages())
    if (page->objectName() == name) return page;
  return nullptr;
}

// The text of the page's hidden box that receives the body.
std::string bodyBox(MainWindow& w, const QString& name) {
  if (name == "STI") return w.STI->Text2.text();
  if (name == "SPS") return w.SPS->Text6.text();
  if (name == "IMG") return w.IMG->Text9.text();
  if (name == "SFD") return w.SFD->Text12.text();
  return w.SFS->Text16.text();
}

// Starts the page's exchange with a fixed path and waits for it to end.
void runExchange(TestWindow& t, SearchPage* page, const std::string& host = "127.0.0.1") {
  page->searchButton()->setEnabled(false);
  page->statusTimer().start();
  page->startExchange(host, [] { return std::string("/fixed?q=a+b"); });
  QVERIFY(waitUntil([&] { return page->exchange().stateCode() == 0 && page->searchButton()->isEnabled(); }));
  Q_UNUSED(t);
}

// The parsers may tell the user that a page held nothing; no error box may have been shown.
bool noErrorShown(const TestWindow& t) {
  for (const ShownMessage& m : t.messages.shown)
    if (m.title == "Error") return false;
  return true;
}

}  // namespace

class ExchangeTest : public QObject {
  Q_OBJECT

 private slots:
  void framesTheRequestOfEverySocket_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("viaProxy");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray search = QByteArray("HOST: www.site.test\r\n");
    for (const char* page : {"STI", "IMG", "SFD", "SFS"}) {
      QTest::newRow(QByteArray(page) + " direct")
          << QString(page) << false
          << QByteArray("GET /fixed?q=a+b HTTP/1.1\r\n") + search + "Connection: close\r\n" +
                 kUserAgentLine + "ACCEPT: */*\r\n\r\n";
      QTest::newRow(QByteArray(page) + " proxy")
          << QString(page) << true
          << QByteArray("GET http://www.site.test/fixed?q=a+b HTTP/1.1\r\n") + search +
                 "Proxy-Connection: close\r\n" + kUserAgentLine + "ACCEPT: */*\r\n\r\n";
    }
    QTest::newRow("SPS direct") << QString("SPS") << false
                                << QByteArray("GET /fixed?q=a+b HTTP/1.1\r\nHost: www.site.test\r\n"
                                              "Connection: close\r\nAccept: */*\r\n\r\n");
    QTest::newRow("SPS proxy") << QString("SPS") << true
                               << QByteArray("GET http://www.site.test/fixed?q=a+b HTTP/1.1\r\n"
                                             "Host: www.site.test\r\nProxy-Connection: close\r\n"
                                             "Accept: */*\r\n\r\n");
  }

  void framesTheRequestOfEverySocket() {
    QFETCH(QString, page);
    QFETCH(bool, viaProxy);
    QFETCH(QByteArray, expected);
    TestWindow t;
    // Direct connections go to the site's host; name it by a loopback address the host
    // line can still spell.
    std::string host = "www.site.test";
    if (viaProxy) {
      t.useProxy();
    } else {
      host = "localhost";
      expected.replace("www.site.test", "localhost");
    }
    runExchange(t, pageNamed(*t.window, page), host);
    QCOMPARE(t.server.requests(), QList<QByteArray>({expected}));
  }

  void aSwitchSpelledOffInCapitalsUsesTheProxy() {
    TestWindow t;
    t.useProxy();
    t.window->ProxySwitch.set("OFF");
    runExchange(t, t.window->STI, "www.site.test");
    QCOMPARE(t.server.requests().value(0).left(40),
             QByteArray("GET http://www.site.test/fixed?q=a+b HTT"));
  }

  void cutsTheHeaderBlock_data() {
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("plain") << QByteArray("HTTP/1.1 200 OK\r\nA: b\r\n\r\n<p>page</p>")
                           << QByteArray("<p>page</p>");
    QTest::newRow("empty body") << QByteArray("HTTP/1.1 200 OK\r\n\r\n") << QByteArray();
    QTest::newRow("body with an empty line")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\none\r\n\r\ntwo") << QByteArray("one\r\n\r\ntwo");
    QTest::newRow("redirect") << QByteArray("HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\nmoved")
                              << QByteArray("moved");
    QTest::newRow("no header block") << QByteArray("just text") << QByteArray("just text");
    QTest::newRow("closed inside the headers")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Ty") << QByteArray("HTTP/1.1 200 OK\r\nContent-Ty");
  }

  void cutsTheHeaderBlock() {
    QFETCH(QByteArray, response);
    QFETCH(QByteArray, body);
    for (const char* page : {"STI", "SPS", "IMG", "SFD", "SFS"}) {
      TestWindow t;
      Reply reply;
      reply.bytes = response;
      t.server.queue(reply);
      runExchange(t, pageNamed(*t.window, page));
      QCOMPARE(QByteArray::fromStdString(bodyBox(*t.window, page)), body);
      QCOMPARE(t.window->StatusBar1->panel1(), QStringLiteral("Closed"));
      QCOMPARE(t.window->StatusBar1->panel2(), QString());
      QVERIFY(!pageNamed(*t.window, page)->statusTimer().isActive());
      QVERIFY(noErrorShown(t));
    }
  }

  void aServerThatClosesAtOnceHandsOverNothing() {
    TestWindow t;
    Reply reply;
    reply.closeAtOnce = true;
    t.server.queue(reply);
    runExchange(t, t.window->STI);
    QCOMPARE(t.window->STI->Text2.text(), std::string());
    QCOMPARE(t.window->StatusBar1->panel1(), QStringLiteral("Closed"));
    QVERIFY(t.window->STI->Command1->isEnabled());
    QVERIFY(noErrorShown(t));
  }

  void reportsARefusedConnection() {
    TestWindow t;
    quint16 closedPort = 0;
    {
      QTcpServer probe;
      QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
      closedPort = probe.serverPort();
    }
    t.window->ProxySwitch.set("on");
    t.window->proxyHost = "127.0.0.1";
    t.window->proxyPort = closedPort;
    SearchPage* page = t.window->SFD;
    page->statusTimer().start();
    page->searchButton()->setEnabled(false);
    t.window->StatusBar1->setPanel2("Connected");
    page->startExchange("www.site.test", [] { return std::string("/"); });
    QVERIFY(waitUntil([&] { return !t.messages.shown.isEmpty(); }));
    QCOMPARE(t.messages.shown.size(), 1);
    const ShownMessage& box = t.messages.shown.first();
    QCOMPARE(box.icon, MessageIcon::Exclamation);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("Error occurred.\r\nError #: 0\r\nConnection refused"));
    QCOMPARE(t.window->StatusBar1->panel1(), QStringLiteral("Closed"));
    QCOMPARE(t.window->StatusBar1->panel2(), QStringLiteral("Connected"));
    QVERIFY(page->searchButton()->isEnabled());
    QVERIFY(!page->statusTimer().isActive());
    QCOMPARE(page->exchange().stateCode(), 0);
  }

  void reportsAHostThatCannotBeResolved() {
    TestWindow t;
    QString panelDuringReport;
    t.messages.whileShown = [&] { panelDuringReport = QString::number(t.window->STI->exchange().stateCode()); };
    t.window->STI->statusTimer().start();
    // A name the resolver refuses at once: no lookup leaves the machine.
    t.window->STI->startExchange("no such host", [] { return std::string("/"); });
    QVERIFY(waitUntil([&] { return !t.messages.shown.isEmpty(); }));
    const QStringList lines = t.messages.shown.first().text.split("\r\n");
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Error occurred."));
    QCOMPARE(lines[1], QStringLiteral("Error #: 2"));
    QCOMPARE(lines[2], QStringLiteral("Host not found"));
    // While the box is open, the socket's state reads as "Error".
    QCOMPARE(panelDuringReport, QStringLiteral("9"));
    QCOMPARE(t.window->StatusBar1->panel1(), QStringLiteral("Closed"));
  }

  void overlappingExchangesKeepTheirOwnBodies() {
    TestWindow t;
    // The first connection gets its whole page but is held open; the second answers and ends
    // while the first is still running.
    Reply slow = Reply::ok("<slow>" + QByteArray(400, 's') + "</slow>");
    slow.closeAfter = false;
    t.server.queue(slow);
    t.server.queue(Reply::ok("<fast/>"));
    SearchPage* web = t.window->STI;
    SearchPage* files = t.window->SFS;
    web->startExchange("127.0.0.1", [] { return std::string("/web"); });
    QVERIFY(t.server.waitForRequests(1));
    files->startExchange("127.0.0.1", [] { return std::string("/files"); });
    QVERIFY(waitUntil([&] { return !t.window->SFS->Text16.empty(); }));
    QVERIFY(t.window->STI->Text2.empty());
    t.server.closeHeld();
    QVERIFY(waitUntil([&] { return !t.window->STI->Text2.empty(); }));
    QCOMPARE(t.window->SFS->Text16.text(), std::string("<fast/>"));
    QCOMPARE(t.window->STI->Text2.text(), "<slow>" + std::string(400, 's') + "</slow>");
  }

  void cutsOffAResponseLargerThanTheCap() {
    QCOMPARE(HttpExchange::kDefaultResponseCap, qint64(64) * 1024 * 1024);
    TestWindow t;
    Reply flood = Reply::ok("<p><a");
    flood.floodTo = 3 << 20;
    t.server.queue(flood);
    SearchPage* page = t.window->STI;
    page->exchange().setResponseCap(1 << 20);
    page->searchButton()->setEnabled(false);
    page->startExchange("127.0.0.1", [] { return std::string("/"); });
    QVERIFY(waitUntil([&] { return !t.messages.shown.isEmpty(); }, 20000));
    QCOMPARE(t.messages.shown.first().title, QStringLiteral("Error"));
    QVERIFY(t.messages.shown.first().text.contains("larger than 1 MiB"));
    QVERIFY(t.window->STI->Text2.empty());
    QCOMPARE(page->exchange().stateCode(), 0);
    QVERIFY(page->exchange().responseBuffer().size() <= size_t(1 << 20));
    QVERIFY(page->searchButton()->isEnabled());
  }

  void theStatusPanelsFollowTheExchange() {
    TestWindow t;
    Reply held;
    held.bytes = "HTTP/1.1 200 OK\r\n\r\nsome";
    held.closeAfter = false;
    t.server.queue(held);
    SearchPage* page = t.window->STI;
    StatusPanels* status = t.window->StatusBar1;
    page->statusTimer().start();
    page->startExchange("127.0.0.1", [] { return std::string("/"); });
    // While the page is arriving, the timer shows the state and panel 2 the activity.
    QVERIFY(waitUntil([&] {
      return status->panel1() == "Connected" && status->panel2() == "Downloading Data";
    }));
    t.server.closeHeld();
    QVERIFY(waitUntil([&] { return !page->statusTimer().isActive(); }));
    QCOMPARE(status->panel1(), QStringLiteral("Closed"));
    QCOMPARE(status->panel2(), QString());
    QCOMPARE(t.window->STI->Text2.text(), std::string("some"));
  }

  void reportsItsActivityInOrder() {
    for (const bool pageCheck : {false, true}) {
      LoopbackServer server;
      HttpExchange exchange(pageCheck ? HeaderStyle::PageCheck : HeaderStyle::Search, !pageCheck);
      QStringList activity;
      std::string body;
      exchange.setHooks({[] { return std::string("/"); },
                         [&](const QString& text) {
                           if (activity.isEmpty() || activity.last() != text) activity << text;
                         },
                         [&](const std::string& b) { body = b; }, {}});
      exchange.start(ProxySettings{}, "127.0.0.1", server.port());
      QVERIFY(waitUntil([&] { return !body.empty(); }));
      QStringList expected = {"Connected", "Requesting Data", "Request Completed",
                              "Downloading Data"};
      if (pageCheck) expected.removeFirst();
      QCOMPARE(activity, expected);
    }
  }
};

NETSKIM_TEST_MAIN(ExchangeTest)
#include "exchange_test.moc"
