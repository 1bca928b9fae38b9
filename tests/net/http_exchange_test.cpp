// The HTTP exchange on its own against the loopback server: request framing, the header cut,
// the errors, the size cap and exchanges that overlap in time.
#include "loopback_server.h"
#include "net/http_exchange.h"
#include "net/socket_state.h"
#include "request_lines.h"
#include "test_main.h"
#include "tls_server.h"

#include <QTcpServer>

#include <functional>
#include <optional>
#include <string>

using namespace netskim;
using namespace netskim::test;

namespace {

struct Failure {
  int number;
  QString description;
};

// Records everything the exchange reports.
class RecordingListener : public ExchangeListener {
 public:
  void exchangeActivity(const QString& text) override {
    if (activity.isEmpty() || activity.last() != text) activity << text;
  }
  void exchangeResponse(std::string b, const PageEncoding& e) override {
    body = std::move(b);
    encoding = e.name();
  }
  void exchangeFailed(int number, const QString& description) override {
    failure = Failure{number, description};
    if (whileReporting) whileReporting();
  }

  QStringList activity;
  std::optional<std::string> body;
  QString encoding;  // the name of the body's encoding
  std::optional<Failure> failure;
  std::function<void()> whileReporting;
};

// The request every exchange here sends.
std::string fixedPath(bool) { return "/fixed?q=a+b"; }

// One exchange of the given framing and its listener.
struct Exchange {
  explicit Exchange(ExchangeFraming framing = {}) : exchange("NetSock", framing, listener) {}

  // Starts straight to the loopback server, or through it as a proxy, and waits for the end.
  bool run(LoopbackServer& server, const std::string& host = "127.0.0.1", bool viaProxy = false) {
    ProxyRoute route;
    if (viaProxy) route = {"on", "127.0.0.1", server.port()};
    exchange.start(route, ExchangeTarget::site(host, server.port()), fixedPath);
    return waitUntil([&] { return ended(); });
  }
  bool ended() const { return listener.body || listener.failure; }

  RecordingListener listener;
  HttpExchange exchange;
};

quint16 closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The header block's cases, each sent whole or in pieces of `chunk` bytes (0: whole).
void addHeaderBlockRows(int chunk) {
  const char* const sent = chunk ? ", byte by byte" : "";
  const auto row = [&](const char* name) -> QTestData& {
    return QTest::addRow("%s%s", name, sent);
  };
  row("plain") << QByteArray("HTTP/1.1 200 OK\r\nA: b\r\n\r\n<p>page</p>")
               << QByteArray("<p>page</p>") << chunk;
  row("empty body") << QByteArray("HTTP/1.1 200 OK\r\n\r\n") << QByteArray() << chunk;
  row("body with an empty line") << QByteArray("HTTP/1.1 200 OK\r\n\r\none\r\n\r\ntwo")
                                 << QByteArray("one\r\n\r\ntwo") << chunk;
  row("redirect") << QByteArray("HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\nmoved")
                  << QByteArray("moved") << chunk;
  row("no header block") << QByteArray("just text") << QByteArray("just text") << chunk;
  // A header block whose lines end in a bare LF ends at its first empty line too; a page
  // sent without one keeps its blank lines.
  row("bare line ends") << QByteArray("HTTP/1.1 200 OK\nA: b\n\nbody") << QByteArray("body")
                        << chunk;
  row("no header block, blank lines") << QByteArray("<p>one</p>\n\n<p>two</p>")
                                      << QByteArray("<p>one</p>\n\n<p>two</p>") << chunk;
  // A bare LF, then CR LF: the empty line that ends the block mixes both.
  row("mixed line ends") << QByteArray("HTTP/1.1 200 OK\nA: b\r\n\r\nbody")
                         << QByteArray("body") << chunk;
}

}  // namespace

class HttpExchangeTest : public QObject {
  Q_OBJECT

 private slots:
  void framesTheRequest_data() {
    QTest::addColumn<bool>("pageCheck");
    QTest::addColumn<bool>("viaProxy");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("search direct")
        << false << false
        << QByteArray("GET /fixed?q=a+b HTTP/1.1\r\nHOST: localhost\r\nConnection: close\r\n") +
               kUserAgentLine + "ACCEPT: */*\r\n\r\n";
    QTest::newRow("search proxy")
        << false << true
        << QByteArray("GET http://www.site.test/fixed?q=a+b HTTP/1.1\r\nHOST: www.site.test\r\n"
                      "Proxy-Connection: close\r\n") +
               kUserAgentLine + "ACCEPT: */*\r\n\r\n";
    QTest::newRow("page check direct")
        << true << false
        << QByteArray("GET /fixed?q=a+b HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
                      "Accept: */*\r\n\r\n");
    QTest::newRow("page check proxy")
        << true << true
        << QByteArray("GET http://www.site.test/fixed?q=a+b HTTP/1.1\r\nHost: www.site.test\r\n"
                      "Proxy-Connection: close\r\nAccept: */*\r\n\r\n");
  }

  void framesTheRequest() {
    QFETCH(bool, pageCheck);
    QFETCH(bool, viaProxy);
    QFETCH(QByteArray, expected);
    LoopbackServer server;
    Exchange e({pageCheck ? HeaderStyle::PageCheck : HeaderStyle::Search, !pageCheck});
    // Direct connections go to the site's host: name it by a loopback name the host line can
    // still spell. Through the proxy, a host nobody could reach directly.
    QVERIFY(e.run(server, viaProxy ? "www.site.test" : "localhost", viaProxy));
    QCOMPARE(server.requests(), QList<QByteArray>({expected}));
  }

  void aSwitchSpelledOffInCapitalsUsesTheProxy() {
    LoopbackServer server;
    Exchange e;
    e.exchange.start({"OFF", "127.0.0.1", server.port()},
                     ExchangeTarget::site("www.site.test", 1), fixedPath);
    QVERIFY(waitUntil([&] { return e.ended(); }));
    QVERIFY(server.requests().value(0).startsWith("GET http://www.site.test/fixed?q=a+b HTTP/1.1"));
  }

  void cutsTheHeaderBlock_data() {
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("trickleChunk");
    addHeaderBlockRows(0);
    // Byte by byte, so that the header block's end comes split at every place.
    addHeaderBlockRows(1);
  }

  void cutsTheHeaderBlock() {
    QFETCH(QByteArray, response);
    QFETCH(QByteArray, body);
    QFETCH(int, trickleChunk);
    LoopbackServer server;
    Reply reply;
    reply.bytes = response;
    reply.trickleChunk = trickleChunk;
    reply.trickleIntervalMs = 1;
    server.queue(reply);
    Exchange e;
    QVERIFY(e.run(server));
    QVERIFY(!e.listener.failure);
    QCOMPARE(QByteArray::fromStdString(*e.listener.body), body);
    QCOMPARE(e.exchange.stateCode(), int(StateClosed));
  }

  // The header block is off the buffer as soon as it has ended, while the body still comes:
  // the body is never moved whole once the server closes.
  void cutsTheHeaderBlockOnceItHasEnded() {
    LoopbackServer server;
    server.queue(Reply::held("HTTP/1.1 200 OK\r\nA: b\r\n\r\npartial"));
    Exchange e;
    e.exchange.start({}, ExchangeTarget::site("127.0.0.1", server.port()), fixedPath);
    QVERIFY(waitUntil([&] { return e.exchange.responseBuffer().ends_with("partial"); }));
    QCOMPARE(e.exchange.responseBuffer(), std::string("partial"));
    server.closeHeld();
    QVERIFY(waitUntil([&] { return e.ended(); }));
    QCOMPARE(*e.listener.body, std::string("partial"));
    QCOMPARE(e.exchange.responseHead(), std::string("HTTP/1.1 200 OK\r\nA: b"));
  }

  // The page shown last lends its memory to the next response, which then arrives in it
  // with no new memory; its text is gone.
  void takesTheRoomOfTheLastPage() {
    LoopbackServer server;
    server.queue(Reply::raw("HTTP/1.1 200 OK\r\n\r\n<p>next page</p>"));
    Exchange e;
    std::string last(1 << 16, 'x');
    const void* const room = last.data();
    e.exchange.reuseStorage(std::move(last));
    QVERIFY(e.run(server));
    QCOMPARE(*e.listener.body, std::string("<p>next page</p>"));
    QCOMPARE(static_cast<const void*>(e.listener.body->data()), room);
    QVERIFY(e.listener.body->capacity() >= size_t(1 << 16));
  }

  // A response that never got past its header block, or never began, is no page: the
  // server's close is reported as the error it is.
  void aResponseCutOffBeforeItsBodyIsAnError_data() {
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("closeAtOnce");
    QTest::addColumn<QString>("description");
    const QString cutOff =
        QStringLiteral("The connection closed before the response headers were complete");
    QTest::newRow("closed inside the headers")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Ty") << false << cutOff;
    QTest::newRow("status line only") << QByteArray("HTTP/1.1 200 OK") << false << cutOff;
    QTest::newRow("closed at once")
        << QByteArray() << true
        << QStringLiteral("The server closed the connection without sending a response");
  }

  void aResponseCutOffBeforeItsBodyIsAnError() {
    QFETCH(QByteArray, response);
    QFETCH(bool, closeAtOnce);
    QFETCH(QString, description);
    LoopbackServer server;
    Reply reply;
    reply.bytes = response;
    reply.closeAtOnce = closeAtOnce;
    server.queue(reply);
    Exchange e;
    QVERIFY(e.run(server));
    QVERIFY(!e.listener.body);
    QVERIFY(e.listener.failure);
    QCOMPARE(e.listener.failure->number, 1);
    QCOMPARE(e.listener.failure->description, description);
    QCOMPARE(e.exchange.stateCode(), int(StateClosed));
  }

  void reportsItsActivityInOrder() {
    for (const bool reportsConnected : {true, false}) {
      LoopbackServer server;
      Exchange e({HeaderStyle::Search, reportsConnected});
      QVERIFY(e.run(server));
      QStringList expected = {"Connected", "Requesting Data", "Request Completed",
                              "Downloading Data"};
      if (!reportsConnected) expected.removeFirst();
      QCOMPARE(e.listener.activity, expected);
    }
  }

  // Direct, the socket layer's own words; through the proxy, the description names it, so
  // that the user knows which end failed. The number stays the socket layer's.
  void reportsARefusedConnection_data() {
    QTest::addColumn<QString>("switchText");
    QTest::addColumn<bool>("portZero");
    QTest::addColumn<QString>("description");
    QTest::newRow("direct") << "off" << false << "Connection refused";
    QTest::newRow("proxy") << "on" << false << "The proxy 127.0.0.1:%1 refused the connection";
    // What a stored port outside 1-65535 gives.
    QTest::newRow("proxy on port 0")
        << "on" << true
        << "The proxy 127.0.0.1:0 refused the connection: 0 is no port, give one from 1 to "
           "65535 in View > Proxy";
  }

  void reportsARefusedConnection() {
    QFETCH(QString, switchText);
    QFETCH(bool, portZero);
    QFETCH(QString, description);
    Exchange e;
    const quint16 port = portZero ? 0 : closedPort();
    e.exchange.start({switchText.toStdString(), "127.0.0.1", port},
                     ExchangeTarget::site("127.0.0.1", port), fixedPath);
    QVERIFY(waitUntil([&] { return e.ended(); }));
    QVERIFY(!e.listener.body);
    QVERIFY(e.listener.failure);
    QCOMPARE(e.listener.failure->number, int(QAbstractSocket::ConnectionRefusedError));
    QCOMPARE(e.listener.failure->description,
             description.contains("%1") ? description.arg(port) : description);
    QCOMPARE(e.exchange.stateCode(), int(StateClosed));
  }

  // A proxy the route says cannot be reached is not tried: its reason is told once the start
  // is over, unless a new start came first.
  void tellsWhyTheProxyCannotBeReached() {
    LoopbackServer proxy;
    Exchange e;
    const ProxyRoute unusable{.switchText = "on",
                              .host = "127.0.0.1",
                              .port = 0,
                              .unusable = "The proxy port 70000 in Netskim.ini is not a port"};
    e.exchange.start(unusable, ExchangeTarget::site("www.site.test", 80), fixedPath);
    QVERIFY(!e.ended());
    QVERIFY(waitUntil([&] { return e.ended(); }));
    QCOMPARE(e.listener.failure->number, int(QAbstractSocket::ProxyConnectionRefusedError));
    QCOMPARE(e.listener.failure->description,
             QStringLiteral("The proxy port 70000 in Netskim.ini is not a port"));
    QCOMPARE(e.exchange.stateCode(), int(StateClosed));
    QCOMPARE(proxy.connections(), 0);

    Exchange again;
    again.exchange.start(unusable, ExchangeTarget::site("www.site.test", 80), fixedPath);
    QVERIFY(again.run(proxy, "www.site.test", true));
    QVERIFY2(!again.listener.failure, qPrintable(again.listener.failure->description));
    QVERIFY(again.listener.body);
  }

  void namesTheProxyThatClosedWithoutAnAnswer() {
    LoopbackServer proxy;
    Reply nothing;
    nothing.closeAtOnce = true;
    proxy.queue(nothing);
    Exchange e;
    QVERIFY(e.run(proxy, "www.site.test", true));
    QVERIFY(e.listener.failure);
    QCOMPARE(e.listener.failure->number, int(QAbstractSocket::RemoteHostClosedError));
    QCOMPARE(e.listener.failure->description,
             QStringLiteral("The proxy 127.0.0.1:%1 closed the connection without sending a "
                            "response")
                 .arg(proxy.port()));
  }

  void readsAsErrorWhileTheReportIsShown() {
    Exchange e;
    int stateDuringReport = -1;
    e.listener.whileReporting = [&] { stateDuringReport = e.exchange.stateCode(); };
    // A name the resolver refuses at once: no lookup leaves the machine.
    e.exchange.start({}, ExchangeTarget::site("no such host", 80), fixedPath);
    QVERIFY(waitUntil([&] { return e.ended(); }));
    QVERIFY(e.listener.failure);
    QCOMPARE(e.listener.failure->number, int(QAbstractSocket::HostNotFoundError));
    QCOMPARE(e.listener.failure->description, QStringLiteral("Host not found"));
    QCOMPARE(stateDuringReport, int(StateError));
    QCOMPARE(e.exchange.stateCode(), int(StateClosed));
  }

  void cutsOffAResponseLargerThanTheCap() {
    QCOMPARE(HttpExchange::kDefaultResponseCap, qint64(64) * 1024 * 1024);
    LoopbackServer server;
    Reply flood = Reply::ok("<p><a");
    flood.floodTo = 3 << 20;
    server.queue(flood);
    Exchange e;
    e.exchange.setResponseCap(1 << 20);
    e.exchange.start({}, ExchangeTarget::site("127.0.0.1", server.port()), fixedPath);
    QVERIFY(waitUntil([&] { return e.ended(); }, 20000));
    QVERIFY(!e.listener.body);
    QVERIFY(e.listener.failure);
    QCOMPARE(e.listener.failure->number, int(QAbstractSocket::SocketResourceError));
    QCOMPARE(e.listener.failure->description,
             QStringLiteral("The response is larger than 1 MiB and was discarded"));
    QVERIFY(e.exchange.responseBuffer().size() <= size_t(1 << 20));
    QCOMPARE(e.exchange.stateCode(), int(StateClosed));
  }

  void closingFromOurSideHandsNothingOver() {
    LoopbackServer server;
    Reply held = Reply::ok("partial");
    held.closeAfter = false;
    server.queue(held);
    Exchange e;
    e.exchange.start({}, ExchangeTarget::site("127.0.0.1", server.port()), fixedPath);
    QVERIFY(waitUntil([&] { return !e.exchange.responseBuffer().empty(); }));
    e.exchange.close();
    // The server sees the connection end: the exchange's socket is gone, and nothing the
    // server does now can reach it.
    QVERIFY(waitUntil([&] { return server.openConnections() == 0; }));
    server.closeHeld();
    QVERIFY(!e.ended());
    QCOMPARE(e.exchange.stateCode(), int(StateClosed));
    // What had arrived stays in the buffer until the next start.
    QVERIFY(e.exchange.responseBuffer().find("partial") != std::string::npos);
  }

  void overlappingExchangesKeepTheirOwnBodies() {
    LoopbackServer server;
    // The first connection gets its whole page but is held open; the second answers and ends
    // while the first is still running.
    Reply slow = Reply::ok("<slow>" + QByteArray(400, 's') + "</slow>");
    slow.closeAfter = false;
    server.queue(slow);
    server.queue(Reply::ok("<fast/>"));
    Exchange first;
    Exchange second;
    first.exchange.start({}, ExchangeTarget::site("127.0.0.1", server.port()), fixedPath);
    QVERIFY(server.waitForRequests(1));
    QVERIFY(second.run(server));
    QVERIFY(second.listener.body);
    QCOMPARE(*second.listener.body, std::string("<fast/>"));
    QVERIFY(!first.ended());
    server.closeHeld();
    QVERIFY(waitUntil([&] { return first.ended(); }));
    QVERIFY(first.listener.body);
    QCOMPARE(*first.listener.body, "<slow>" + std::string(400, 's') + "</slow>");
  }

  // The body's encoding: the header's charset first, then the page's <meta>, then the bytes.
  void namesTheEncodingOfTheBody_data() {
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("header") << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html; "
                                          "charset=Shift_JIS\r\n\r\n<meta charset=utf-8>")
                            << "Shift_JIS";
    QTest::newRow("meta") << QByteArray("HTTP/1.1 200 OK\r\n\r\n<meta charset=utf-8>caf\xe9")
                          << "UTF-8";
    QTest::newRow("utf-8 bytes") << QByteArray("HTTP/1.1 200 OK\r\n\r\ncaf\xc3\xa9")
                                 << "UTF-8";
    QTest::newRow("latin-1 bytes") << QByteArray("HTTP/1.1 200 OK\r\n\r\ncaf\xe9")
                                   << "windows-1252";
    QTest::newRow("chunked utf-8")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "4\r\ncaf\xc3\r\n1\r\n\xa9\r\n0\r\n\r\n")
        << "UTF-8";
  }

  void namesTheEncodingOfTheBody() {
    QFETCH(QByteArray, response);
    QFETCH(QString, encoding);
    LoopbackServer server;
    Reply reply;
    reply.bytes = response;
    server.queue(reply);
    Exchange e;
    QVERIFY(e.run(server));
    QCOMPARE(e.listener.encoding, encoding);
  }

  // A proxy that says it failed (RFC 9209) sent no page of the site: nothing is handed over.
  // The same answer straight from a server is its page.
  void aProxysOwnFailureIsAnError() {
    LoopbackServer server;
    Reply reply;
    reply.bytes = "HTTP/1.1 502 Bad Gateway\r\nProxy-Status: gateway; "
                  "error=destination_unavailable; details=\"the instance refused the "
                  "connection\"\r\nContent-Type: text/html\r\n\r\n<p>no page</p>";
    server.queue(reply);
    server.queue(reply);
    Exchange viaProxy;
    QVERIFY(viaProxy.run(server, "www.site.test", true));
    QVERIFY(!viaProxy.listener.body);
    QVERIFY(viaProxy.listener.failure);
    QCOMPARE(viaProxy.listener.failure->number, int(QAbstractSocket::ProxyProtocolError));
    QCOMPARE(viaProxy.listener.failure->description,
             QStringLiteral("The proxy could not complete the request: the instance refused the "
                            "connection"));
    Exchange direct;
    QVERIFY(direct.run(server));
    QVERIFY(direct.listener.body);
    QCOMPARE(*direct.listener.body, std::string("<p>no page</p>"));
  }

  void putsAChunkedBodyTogether() {
    LoopbackServer server;
    Reply reply;
    // The chunks split a word and an anchor.
    reply.bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                  "7\r\n<p><a h\r\n9\r\nref=x>wor\r\n6\r\nd</a>\n\r\n0\r\n\r\n";
    server.queue(reply);
    Exchange e;
    QVERIFY(e.run(server));
    QVERIFY(e.listener.body);
    QCOMPARE(*e.listener.body, std::string("<p><a href=x>word</a>\n"));
  }

  void fetchesASecurePageDirectly() {
    TlsServer tls(TlsServer::Mode::Direct);
    Exchange e({HeaderStyle::PageCheck, false});
    e.exchange.setTrustedCertificates(TlsServer::testAuthority());
    const QByteArray hostLine = "127.0.0.1:" + QByteArray::number(tls.port());
    e.exchange.start({}, {"127.0.0.1", tls.port(), hostLine.toStdString(), true}, fixedPath);
    QVERIFY(waitUntil([&] { return e.ended(); }, 10000));
    QVERIFY2(!e.listener.failure,
             qPrintable(e.listener.failure ? e.listener.failure->description : ""));
    QCOMPARE(*e.listener.body, std::string("<html>secure</html>"));
    QCOMPARE(tls.requests, QList<QByteArray>({"GET /fixed?q=a+b HTTP/1.1\r\nHost: " + hostLine +
                                              "\r\nConnection: close\r\nAccept: */*\r\n\r\n"}));
  }

  void fetchesASecurePageThroughTheProxysTunnel() {
    TlsServer proxy(TlsServer::Mode::TunnelProxy);
    Exchange e({HeaderStyle::PageCheck, false});
    e.exchange.setTrustedCertificates(TlsServer::testAuthority());
    e.exchange.start({"on", "127.0.0.1", proxy.port()}, {"localhost", 443, "localhost", true},
        fixedPath);
    QVERIFY(waitUntil([&] { return e.ended(); }, 10000));
    QVERIFY2(!e.listener.failure,
             qPrintable(e.listener.failure ? e.listener.failure->description : ""));
    QCOMPARE(*e.listener.body, std::string("<html>secure</html>"));
    QCOMPARE(proxy.tunnelRequests,
             QList<QByteArray>({"CONNECT localhost:443 HTTP/1.1\r\nHost: localhost:443\r\n\r\n"}));
    // Inside the tunnel, the request a direct connection sends.
    QCOMPARE(proxy.requests, QList<QByteArray>({"GET /fixed?q=a+b HTTP/1.1\r\nHost: localhost\r\n"
                                                "Connection: close\r\nAccept: */*\r\n\r\n"}));
  }

  void refusesACertificateTheStoreDoesNotTrust() {
    for (const auto mode : {TlsServer::Mode::Direct, TlsServer::Mode::TunnelProxy}) {
      TlsServer tls(mode, TlsServer::Certificate::Untrusted);
      Exchange e({HeaderStyle::PageCheck, false});
      e.exchange.setTrustedCertificates(TlsServer::testAuthority());
      if (mode == TlsServer::Mode::Direct)
        e.exchange.start({}, {"127.0.0.1", tls.port(), "127.0.0.1", true}, fixedPath);
      else
        e.exchange.start({"on", "127.0.0.1", tls.port()}, {"localhost", 443, "localhost", true},
            fixedPath);
      QVERIFY(waitUntil([&] { return e.ended(); }, 10000));
      QVERIFY(!e.listener.body);
      QVERIFY(e.listener.failure);
      QCOMPARE(e.listener.failure->number, int(QAbstractSocket::SslHandshakeFailedError));
      QVERIFY2(!e.listener.failure->description.isEmpty(), "Qt says why");
      QVERIFY(tls.requests.isEmpty());
    }
  }

  void aProxyThatRefusesTheTunnelIsAnError() {
    LoopbackServer proxy;
    Reply refusal;
    refusal.bytes = "HTTP/1.1 403 Forbidden\r\n\r\n";
    proxy.queue(refusal);
    Exchange e({HeaderStyle::PageCheck, false});
    e.exchange.start({"on", "127.0.0.1", proxy.port()}, {"localhost", 443, "localhost", true},
        fixedPath);
    QVERIFY(waitUntil([&] { return e.ended(); }));
    QVERIFY(e.listener.failure);
    QCOMPARE(e.listener.failure->number, int(QAbstractSocket::ProxyConnectionRefusedError));
    QCOMPARE(e.listener.failure->description,
             QStringLiteral("The proxy 127.0.0.1:%1 did not open a tunnel to localhost:443: "
                            "HTTP/1.1 403 Forbidden")
                 .arg(proxy.port()));
  }
};

NETSKIM_TEST_MAIN(HttpExchangeTest)
#include "http_exchange_test.moc"
