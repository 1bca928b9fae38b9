// The tab page contract through the real window: every page's socket, the hand-over of its
// body, the way back to idle and the status panels, and the download tab's second socket.
#include "named.h"
#include "request_lines.h"
#include "search/downloads/download_search_page.h"
#include "search/search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/status_panels.h"

#include <QPushButton>
#include <QTcpServer>

using namespace netskim;
using namespace netskim::test;

namespace {

// Starts the socket of that name on its page's site, here the loopback server.
void startSocket(TestWindow& t, const QString& name) {
  for (SearchPage* page : t.window->pages())
    if (page->exchange().objectName() == name) return page->startExchange("127.0.0.1");
  QCOMPARE(name, QStringLiteral("DownSock"));
  auto& downloads = t.page<DownloadSearchPage>();
  downloads.startLinkExchange("/fixed?q=a+b");
}

// Starts the page's exchange as its search start would and waits until it has ended.
void runExchange(SearchPage* page) {
  page->searchButton()->setEnabled(false);
  page->statusTimer().start();
  page->startExchange("127.0.0.1");
  QVERIFY(waitUntil([&] { return page->searchButton()->isEnabled(); }));
}

// The parsers may tell the user that a page held nothing; no error box may have been shown.
bool noErrorShown(const TestWindow& t) {
  for (const ShownMessage& m : t.messages.shown)
    if (m.title == "Error") return false;
  return true;
}

void expectIdle(const TestWindow& t, SearchPage* page) {
  QCOMPARE(page->exchange().stateCode(), 0);
  QVERIFY(page->searchButton()->isEnabled());
  QVERIFY(!page->statusTimer().isActive());
  QCOMPARE(t.window->statusPanels->connectionState(), QStringLiteral("Closed"));
}

Reply heldOpen(const QByteArray& body) {
  Reply reply;
  reply.bytes = "HTTP/1.1 200 OK\r\n\r\n" + body;
  reply.closeAfter = false;
  return reply;
}

}  // namespace

class SearchPageTest : public QObject {
  Q_OBJECT

 private slots:
  void everySocketFramesItsHeaders_data() {
    QTest::addColumn<QString>("socket");
    QTest::addColumn<bool>("viaProxy");
    QTest::addColumn<QByteArray>("headers");
    const auto search = [](bool viaProxy) {
      return QByteArray("HOST: 127.0.0.1\r\n") +
             (viaProxy ? "Proxy-Connection: close\r\n" : "Connection: close\r\n") +
             kUserAgentLine + "ACCEPT: */*\r\n\r\n";
    };
    for (const bool viaProxy : {false, true}) {
      const QByteArray how = viaProxy ? " proxy" : " direct";
      for (const char* socket : {"NetSock", "ImgSock", "SFDSock", "SFSSock", "DownSock"})
        QTest::newRow(socket + how) << QString(socket) << viaProxy << search(viaProxy);
      QTest::newRow("PageSock" + how)
          << QString("PageSock") << viaProxy
          << QByteArray("Host: 127.0.0.1\r\n") +
                 (viaProxy ? "Proxy-Connection: close\r\n" : "Connection: close\r\n") +
                 "Accept: */*\r\n\r\n";
    }
  }

  void everySocketFramesItsHeaders() {
    QFETCH(QString, socket);
    QFETCH(bool, viaProxy);
    QFETCH(QByteArray, headers);
    TestWindow t;
    if (viaProxy) t.useProxy();
    startSocket(t, socket);
    QVERIFY(t.server.waitForRequests(1));
    const QByteArray request = t.server.requests().first();
    QVERIFY(request.startsWith(viaProxy ? "GET http://127.0.0.1/" : "GET /"));
    QCOMPARE(request.mid(request.indexOf("\r\n") + 2), headers);
  }

  void everyPageHandsItsBodyToItsBoxAndGoesIdle() {
    TestWindow t;
    for (SearchPage* page : t.window->pages()) {
      // Without tags or quotes, which the page check takes out before its box gets the text.
      const QByteArray body = "the page of " + page->objectName().toLatin1();
      t.server.queue(Reply::ok(body));
      runExchange(page);
      QCOMPARE(QByteArray::fromStdString(page->body()), body);
      expectIdle(t, page);
      QCOMPARE(t.window->statusPanels->activity(), QString());
    }
    QVERIFY(noErrorShown(t));
  }

  void theStatusPanelsFollowTheExchange() {
    TestWindow t;
    t.server.queue(heldOpen("some"));
    SearchPage* page = t.window->pages().front();
    StatusPanels* status = t.window->statusPanels;
    page->statusTimer().start();
    page->startExchange("127.0.0.1");
    // While the page is arriving, the timer shows the state and panel 2 the activity.
    QVERIFY(waitUntil([&] {
      return status->connectionState() == "Connected" && status->activity() == "Downloading Data";
    }));
    t.server.closeHeld();
    QVERIFY(waitUntil([&] { return !page->statusTimer().isActive(); }));
    QCOMPARE(status->connectionState(), QStringLiteral("Closed"));
    QCOMPARE(status->activity(), QString());
    QCOMPARE(page->body(), std::string("some"));
  }

  void anErrorIsReportedAndKeepsTheLastActivity() {
    TestWindow t;
    quint16 closedPort = 0;
    {
      QTcpServer probe;
      QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
      closedPort = probe.serverPort();
    }
    t.useProxy();
    t.window->proxySettings().port = closedPort;
    SearchPage* page = t.window->pages()[3];
    page->statusTimer().start();
    page->searchButton()->setEnabled(false);
    t.window->statusPanels->setActivity("Connected");
    page->startExchange("www.site.test");
    QVERIFY(waitUntil([&] { return !t.messages.shown.isEmpty(); }));
    QCOMPARE(t.messages.shown.size(), 1);
    const ShownMessage& box = t.messages.shown.first();
    QCOMPARE(box.icon, MessageIcon::Exclamation);
    QCOMPARE(box.title, QStringLiteral("Error"));
    // Through the proxy the description says which end refused.
    QCOMPARE(box.text, QStringLiteral("Error occurred.\r\nError #: 0\r\nThe proxy "
                                      "127.0.0.1:%1 refused the connection")
                           .arg(closedPort));
    expectIdle(t, page);
    QCOMPARE(t.window->statusPanels->activity(), QStringLiteral("Connected"));
    QCOMPARE(page->body(), std::string());
  }

  void theLinkSocketWritesNoStatusText() {
    TestWindow t;
    auto& downloads = t.page<DownloadSearchPage>();
    t.server.queue(Reply::ok("newlocation = 'x';"));
    downloads.startLinkExchange("/fixed");
    QVERIFY(t.server.waitForRequests(1));
    QVERIFY(
        waitUntil([&] { return (*named<HttpExchange>(&downloads, "DownSock")).stateCode() == 0; }));
    QCOMPARE(t.window->statusPanels->connectionState(), QString());
    QCOMPARE(t.window->statusPanels->activity(), QString());
    QVERIFY(t.server.requests().first().startsWith("GET /fixed HTTP/1.1\r\n"));
    // The page's own search socket and timer are not touched.
    QVERIFY(!downloads.statusTimer().isActive());
    QCOMPARE(downloads.exchange().stateCode(), 0);
  }

  void theLinkSocketReportsItsErrorsWithoutTouchingTheStatusBar() {
    TestWindow t;
    // A name the resolver refuses at once: no lookup leaves the machine.
    t.endpoints.catalogueHost = "no such host";
    t.restart();
    auto& downloads = t.page<DownloadSearchPage>();
    t.window->statusPanels->setConnectionState("Connecting");
    t.window->statusPanels->setActivity("Requesting Data");
    downloads.startLinkExchange("/fixed");
    QVERIFY(waitUntil([&] { return !t.messages.shown.isEmpty(); }));
    QCOMPARE(t.messages.texts(), QStringList({"Error occurred.\r\nError #: 2\r\nHost not found"}));
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Exclamation);
    QCOMPARE((*named<HttpExchange>(&downloads, "DownSock")).stateCode(), 0);
    QCOMPARE(t.window->statusPanels->connectionState(), QStringLiteral("Connecting"));
    QCOMPARE(t.window->statusPanels->activity(), QStringLiteral("Requesting Data"));
  }
};

NETSKIM_TEST_MAIN(SearchPageTest)
#include "search_page_test.moc"
