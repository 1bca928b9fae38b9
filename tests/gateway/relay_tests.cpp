// The gateway passing requests on: the origin-form head, plain requests relayed to a loopback
// origin and the gateway's own answers when that fails, and CONNECT tunnels. The relays are
// driven through a small proxy front on 127.0.0.1, as the gateway's own would hand them over.
#include "gateway/relay.h"

#include "loopback_server.h"
#include "test_main.h"
#include "tls_server.h"

#include <QNetworkProxy>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

using netskim::gateway::RelayLimits;
using netskim::test::LoopbackServer;
using netskim::test::Reply;
using netskim::test::TlsServer;
using netskim::test::waitUntil;

Q_DECLARE_METATYPE(Reply)

namespace {

// Only a bound on waiting; nothing here depends on how fast a relay is.
constexpr int kWaitMs = 20000;

const QByteArray kEstablished = "HTTP/1.1 200 Connection established\r\n\r\n";

// The proxy's front: reads each connection's head and hands the connection over, a CONNECT to
// openTunnel and anything else to relayPlainRequest, collecting their log lines. It goes only
// once every relay has ended, so that no test's relay runs on into the next test.
class ProxyFront : public QObject {
 public:
  ProxyFront() {
    limits.reachable = netskim::gateway::AddressPolicy::loopback();  // the tests' origins
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &ProxyFront::accept);
  }
  ~ProxyFront() override {
    if (!waitUntil([this] { return log.size() >= handedOver_; }, kWaitMs))
      qFatal("a relay is still running");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  quint16 port() const { return server_.serverPort(); }

  RelayLimits limits;
  // Hands over only once this many bytes have come, so that those after the head reach the
  // relay as `rest`.
  qsizetype handOverAt = 0;
  QStringList log;

 private:
  void accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      auto received = std::make_shared<QByteArray>();
      auto reading = std::make_shared<QMetaObject::Connection>();
      *reading = connect(socket, &QTcpSocket::readyRead, this, [this, socket, received, reading] {
        received->append(socket->readAll());
        const qsizetype end = received->indexOf("\r\n\r\n");
        if (end < 0 || received->size() < handOverAt) return;
        disconnect(*reading);
        handOver(socket, received->left(end + 4), received->mid(end + 4));
      });
    }
  }

  void handOver(QTcpSocket* socket, const QByteArray& head, const QByteArray& rest) {
    ++handedOver_;
    auto write = [this](const QString& line) { log.append(line); };
    if (head.startsWith("CONNECT ")) {
      netskim::gateway::openTunnel(socket, head.split(' ').value(1), rest, limits, write);
    } else {
      netskim::gateway::relayPlainRequest(socket, head, rest, limits, write);
    }
  }

  QTcpServer server_;
  qsizetype handedOver_ = 0;
};

// A client of the front that collects whatever comes back.
class Client : public QObject {
 public:
  explicit Client(const ProxyFront& front) {
    socket.setProxy(QNetworkProxy::NoProxy);
    connect(&socket, &QTcpSocket::readyRead, this, [this] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, front.port());
  }

  bool waitForClose() {
    return waitUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; },
                     kWaitMs);
  }

  QTcpSocket socket;
  QByteArray received;
};

// Sends `request` through the front and returns all that came back once the gateway closed.
QByteArray exchange(const ProxyFront& front, const QByteArray& request) {
  Client client(front);
  client.socket.write(request);
  if (!client.waitForClose()) return "(still open)";
  return client.received;
}

// An origin that keeps every byte of its one connection and notices the gateway closing it.
// Once it holds `answerAt` bytes it sends `answer`, and closes when `closeAfter`.
class RawOrigin : public QObject {
 public:
  RawOrigin() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      socket_ = server_.nextPendingConnection();
      connect(socket_, &QTcpSocket::readyRead, this, [this] {
        received += socket_->readAll();
        if (answerAt <= 0 || received.size() < answerAt) return;
        answerAt = 0;
        socket_->write(answer);
        if (closeAfter) socket_->disconnectFromHost();
      });
      connect(socket_, &QTcpSocket::disconnected, this, [this] { closed = true; });
    });
  }

  quint16 port() const { return server_.serverPort(); }

  qsizetype answerAt = 0;  // 0: never answers
  QByteArray answer;
  bool closeAfter = true;
  QByteArray received;
  bool closed = false;

 private:
  QTcpServer server_;
  QPointer<QTcpSocket> socket_;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  return server.serverPort();
}

QByteArray withPort(const char* text, quint16 port) {
  return QByteArray(text).replace("PORT", QByteArray::number(port));
}

// Bytes of every value, with empty lines and line ends among them.
QByteArray binaryBody(qsizetype size) {
  QByteArray body(size, '\0');
  for (qsizetype i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
  return body.replace(0, 4, "\r\n\r\n");
}

}  // namespace

class RelayTest : public QObject {
  Q_OBJECT

 private slots:
  void writesTheOriginForm_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("expected");  // empty: no request

    const auto sent = [](const char* name, const char* head, const char* host, int port,
                         const char* expected) {
      QTest::newRow(name) << QByteArray(head) << QString::fromLatin1(host) << port
                          << QByteArray(expected);
    };
    const auto refused = [](const char* name, const QByteArray& head) {
      QTest::newRow(name) << head << QString() << 0 << QByteArray();
    };

    sent("header names in lower case",
         "GET http://example.org/a HTTP/1.1\r\nhost: example.org\r\n"
         "proxy-connection: keep-alive\r\nproxy-authorization: Basic dTpw\r\n"
         "connection: keep-alive\r\nkeep-alive: 300\r\naccept: */*\r\n\r\n",
         "example.org", 80,
         "GET /a HTTP/1.1\r\nhost: example.org\r\naccept: */*\r\nConnection: close\r\n\r\n");
    sent("header names in upper case",
         "POST http://example.org/form HTTP/1.1\r\nHOST: example.org\r\n"
         "PROXY-CONNECTION: keep-alive\r\nPROXY-AUTHORIZATION: Basic dTpw\r\n"
         "CONTENT-LENGTH: 3\r\n\r\n",
         "example.org", 80,
         "POST /form HTTP/1.1\r\nHOST: example.org\r\nCONTENT-LENGTH: 3\r\n"
         "Connection: close\r\n\r\n");
    sent("Host written from the target, port given",
         "GET http://Example.org:8080/x HTTP/1.0\r\nAccept: text/html\r\n\r\n", "example.org", 8080,
         "GET /x HTTP/1.0\r\nHost: Example.org:8080\r\nAccept: text/html\r\n"
         "Connection: close\r\n\r\n");
    sent("query kept",
         "GET http://example.org/search?q=a%20b&lang=de HTTP/1.1\r\nHost: example.org\r\n\r\n",
         "example.org", 80,
         "GET /search?q=a%20b&lang=de HTTP/1.1\r\nHost: example.org\r\nConnection: close\r\n\r\n");
    sent("query without a path", "GET http://example.org?q=1 HTTP/1.1\r\nHost: example.org\r\n\r\n",
         "example.org", 80, "GET /?q=1 HTTP/1.1\r\nHost: example.org\r\nConnection: close\r\n\r\n");
    sent("neither path nor query", "GET http://example.org HTTP/1.1\r\n\r\n", "example.org", 80,
         "GET / HTTP/1.1\r\nHost: example.org\r\nConnection: close\r\n\r\n");
    sent("scheme in capitals", "GET HTTP://EXAMPLE.ORG/Path HTTP/1.1\r\nHost: EXAMPLE.ORG\r\n\r\n",
         "example.org", 80, "GET /Path HTTP/1.1\r\nHost: EXAMPLE.ORG\r\nConnection: close\r\n\r\n");
    sent("fragment left out", "GET http://example.org/a#top HTTP/1.1\r\n\r\n", "example.org", 80,
         "GET /a HTTP/1.1\r\nHost: example.org\r\nConnection: close\r\n\r\n");
    sent("bare line feeds", "GET http://example.org/ HTTP/1.1\nHost: example.org\n\n",
         "example.org", 80, "GET / HTTP/1.1\r\nHost: example.org\r\nConnection: close\r\n\r\n");
    sent("IPv6 address", "GET http://[::1]:8080/ HTTP/1.1\r\n\r\n", "::1", 8080,
         "GET / HTTP/1.1\r\nHost: [::1]:8080\r\nConnection: close\r\n\r\n");
    sent("odd values kept", "GET http://example.org/ HTTP/1.1\r\nX-Empty:\r\nX-Tab:\ta\r\n"
         "X-City: K\xf6ln\r\n\r\n", "example.org", 80,
         "GET / HTTP/1.1\r\nHost: example.org\r\nX-Empty:\r\nX-Tab:\ta\r\nX-City: K\xf6ln\r\n"
         "Connection: close\r\n\r\n");

    refused("https target", "GET https://example.org/ HTTP/1.1\r\nHost: example.org\r\n\r\n");
    refused("origin-form target", "GET /a HTTP/1.1\r\nHost: example.org\r\n\r\n");
    refused("CONNECT authority", "CONNECT example.org:443 HTTP/1.1\r\n\r\n");
    refused("no host", "GET http:///a HTTP/1.1\r\n\r\n");
    refused("port without a host", "GET http://:8080/ HTTP/1.1\r\n\r\n");
    refused("empty port", "GET http://example.org:/ HTTP/1.1\r\n\r\n");
    refused("port zero", "GET http://example.org:0/ HTTP/1.1\r\n\r\n");
    refused("port beyond 65535", "GET http://example.org:65536/ HTTP/1.1\r\n\r\n");
    refused("signed port", "GET http://example.org:+80/ HTTP/1.1\r\n\r\n");
    refused("named port", "GET http://example.org:http/ HTTP/1.1\r\n\r\n");
    refused("user in the address", "GET http://user@example.org/ HTTP/1.1\r\n\r\n");
    refused("unclosed IPv6 address", "GET http://[::1/ HTTP/1.1\r\n\r\n");
    refused("no version", "GET http://example.org/\r\n\r\n");
    refused("not HTTP", "GET http://example.org/ FTP/1.0\r\n\r\n");
    refused("two blanks", "GET  http://example.org/ HTTP/1.1\r\n\r\n");
    refused("control byte in the target", "GET http://example.org/\x01 HTTP/1.1\r\n\r\n");
    refused("header without a colon", "GET http://example.org/ HTTP/1.1\r\nHost x\r\n\r\n");
    refused("blank before the colon", "GET http://example.org/ HTTP/1.1\r\nHost : x\r\n\r\n");
    refused("folded header line", "GET http://example.org/ HTTP/1.1\r\nX-A: 1\r\n 2\r\n\r\n");
    refused("carriage return in a value", "GET http://example.org/ HTTP/1.1\r\nX-A: 1\r2\r\n\r\n");
    refused("NUL in a value",
            QByteArray("GET http://example.org/ HTTP/1.1\r\nX-A: 1") + '\0' + "2\r\n\r\n");
    refused("no empty line", "GET http://example.org/ HTTP/1.1\r\nHost: example.org\r\n");
    refused("empty", "");
    refused("only an empty line", "\r\n\r\n");
    refused("binary junk", QByteArray("\0\xff\x80 \r\n\r\n", 8));
  }

  void writesTheOriginForm() {
    QFETCH(QByteArray, head);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QByteArray, expected);

    const auto request = netskim::gateway::originFormRequest(head);
    QCOMPARE(request.has_value(), !expected.isEmpty());
    if (!request) return;
    QCOMPARE(request->head, expected);
    QCOMPARE(request->host, host);
    QCOMPARE(int(request->port), port);
  }

  // A head cut anywhere before its empty line is not a request yet.
  void refusesEveryCutHead() {
    const QByteArray head = "GET http://example.org/a?b HTTP/1.1\r\nHost: example.org\r\n\r\n";
    QVERIFY(netskim::gateway::originFormRequest(head));
    for (qsizetype size = 0; size < head.size(); ++size)
      QVERIFY2(!netskim::gateway::originFormRequest(head.left(size)), head.left(size));
  }

  void passesTheRequestOn() {
    LoopbackServer origin;
    origin.queue(Reply::ok("<html>origin</html>"));
    ProxyFront front;
    const QByteArray reply = exchange(
        front, withPort("GET http://127.0.0.1:PORT/find?q=a+b HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n"
                        "Proxy-Connection: keep-alive\r\nProxy-Authorization: Basic dTpw\r\n"
                        "Accept: */*\r\n\r\n",
                        origin.port()));

    QCOMPARE(reply, Reply::ok("<html>origin</html>").bytes);
    QCOMPARE(origin.requests().size(), 1);
    QCOMPARE(origin.requests().front(),
             withPort("GET /find?q=a+b HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\nAccept: */*\r\n"
                      "Connection: close\r\n\r\n",
                      origin.port()));
    QVERIFY(waitUntil([&] { return !front.log.isEmpty(); }, kWaitMs));
    QCOMPARE(front.log,
             QStringList{QString::fromLatin1(
                 withPort("GET http://127.0.0.1:PORT/find?q=a+b -> 200", origin.port()))});
  }

  void passesTheBodyOn_data() {
    QTest::addColumn<bool>("bodyLater");
    QTest::newRow("body with the head") << false;
    QTest::newRow("body after the head") << true;
  }

  void passesTheBodyOn() {
    QFETCH(bool, bodyLater);
    RawOrigin origin;
    const QByteArray head = withPort("POST http://127.0.0.1:PORT/form HTTP/1.1\r\n"
                                     "Content-Length: 11\r\n\r\n",
                                     origin.port());
    const QByteArray sent = withPort("POST /form HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n"
                                     "Content-Length: 11\r\nConnection: close\r\n\r\n",
                                     origin.port());
    origin.answerAt = sent.size() + 11;
    origin.answer = "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n";
    ProxyFront front;
    if (!bodyLater) front.handOverAt = head.size() + 11;

    Client client(front);
    client.socket.write(bodyLater ? head : head + "a=1&b=two\r\n");
    if (bodyLater) {
      QVERIFY(waitUntil([&] { return origin.received == sent; }, kWaitMs));
      client.socket.write("a=1&b=two\r\n");
    }
    QVERIFY(client.waitForClose());
    QCOMPARE(origin.received, sent + "a=1&b=two\r\n");
    QCOMPARE(client.received, origin.answer);
  }

  void relaysTheAnswer_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<qint64>("maxResponseBytes");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n";
    Reply small;
    small.bytes = head + binaryBody(3000);
    QTest::newRow("binary bytes") << small << qint64(1 << 20) << small.bytes;
    Reply large;
    large.bytes = head + binaryBody(6 * 1024 * 1024 + 11);
    QTest::newRow("megabytes, whole") << large << qint64(64 << 20) << large.bytes;
    QTest::newRow("cut at the limit") << small << qint64(1000) << small.bytes.left(1000);
    Reply flood;
    flood.bytes = head;
    flood.floodTo = 16 << 20;
    QTest::newRow("a flood, cut at the limit")
        << flood << qint64(3 << 20) << head + QByteArray((3 << 20) - head.size(), 'x');
  }

  void relaysTheAnswer() {
    QFETCH(Reply, reply);
    QFETCH(qint64, maxResponseBytes);
    QFETCH(QByteArray, expected);

    LoopbackServer origin;
    origin.queue(reply);
    ProxyFront front;
    front.limits.maxResponseBytes = maxResponseBytes;
    const QByteArray received =
        exchange(front, withPort("GET http://127.0.0.1:PORT/f HTTP/1.1\r\n\r\n", origin.port()));
    QCOMPARE(received.size(), expected.size());
    QVERIFY(received == expected);
    QVERIFY(waitUntil([&] { return !front.log.isEmpty(); }, kWaitMs));
    QVERIFY2(front.log.front().endsWith(" -> 200"), qPrintable(front.log.front()));
  }

  void answersForAFailedServer_data() {
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QByteArray>("expectedStart");
    QTest::addColumn<QString>("pageSays");  // besides the server's host and port
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QByteArray>("error");  // the Proxy-Status error of the gateway's own answer

    QTest::newRow("nothing listening")
        << false << Reply() << QByteArray("HTTP/1.1 502 Bad Gateway\r\n") << "Connection refused"
        << "502" << QByteArray("connection_refused");
    Reply atOnce;
    atOnce.closeAtOnce = true;
    QTest::newRow("closes without answering")
        << true << atOnce << QByteArray("HTTP/1.1 502 Bad Gateway\r\n") << "without answering"
        << "502" << QByteArray("connection_terminated");
    Reply silent;
    silent.closeAfter = false;
    QTest::newRow("silent") << true << silent << QByteArray("HTTP/1.1 504 Gateway Timeout\r\n")
                            << "did not answer" << "504" << QByteArray("http_response_timeout");
    Reply stalls;
    stalls.bytes = "HTTP/1.1 200 OK\r\n\r\npart of it";
    stalls.closeAfter = false;
    QTest::newRow("stalls after a part")
        << true << stalls << stalls.bytes << QString() << "200" << QByteArray();
  }

  void answersForAFailedServer() {
    QFETCH(bool, reachable);
    QFETCH(Reply, reply);
    QFETCH(QByteArray, expectedStart);
    QFETCH(QString, pageSays);
    QFETCH(QString, logged);
    QFETCH(QByteArray, error);

    LoopbackServer origin;
    origin.queue(reply);
    const quint16 port = reachable ? origin.port() : closedPort();
    ProxyFront front;
    front.limits.idleTimeoutMs = 300;
    const QByteArray received =
        exchange(front, withPort("GET http://127.0.0.1:PORT/ HTTP/1.1\r\n\r\n", port));

    QVERIFY2(received.startsWith(expectedStart), received.constData());
    if (pageSays.isEmpty()) {
      QCOMPARE(received, expectedStart);  // nothing of the gateway's own after the server's
    } else {
      QVERIFY(received.contains("Content-Type: text/html"));
      QVERIFY(received.contains(withPort("127.0.0.1 port PORT", port)));
      QVERIFY2(received.contains(pageSays.toLatin1()), received.constData());
      // A proxy's own failure, so that the program tells it rather than reading it as the page.
      QVERIFY2(received.contains("\r\nProxy-Status: netskim-gateway; error=" + error +
                                 "; details=\""),
               received.constData());
    }
    QVERIFY(waitUntil([&] { return !front.log.isEmpty(); }, kWaitMs));
    QCOMPARE(front.log.front(),
             QString::fromLatin1(withPort("GET http://127.0.0.1:PORT/ -> ", port)) + logged);
  }

  void refusesATargetThatIsNotAbsolute() {
    LoopbackServer origin;
    ProxyFront front;
    const QByteArray received = exchange(
        front, withPort("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n\r\n", origin.port()));
    QVERIFY2(received.startsWith("HTTP/1.1 400 Bad Request\r\n"), received.constData());
    QCOMPARE(origin.connections(), 0);
    QVERIFY(waitUntil([&] { return !front.log.isEmpty(); }, kWaitMs));
    QCOMPARE(front.log, QStringList{"GET /index.html -> 400"});
  }

  void clientLeavingClosesTheServer() {
    RawOrigin origin;
    ProxyFront front;
    Client client(front);
    client.socket.write(withPort("GET http://127.0.0.1:PORT/slow HTTP/1.1\r\n\r\n", origin.port()));
    QVERIFY(waitUntil([&] { return origin.received.endsWith("\r\n\r\n"); }, kWaitMs));
    client.socket.abort();
    QVERIFY(waitUntil([&] { return origin.closed; }, kWaitMs));
    QVERIFY(waitUntil([&] { return !front.log.isEmpty(); }, kWaitMs));
    QCOMPARE(front.log.front(),
             QString::fromLatin1(withPort("GET http://127.0.0.1:PORT/slow -> -", origin.port())));
  }

  void tunnelRefusesOtherPorts_data() {
    QTest::addColumn<QByteArray>("authority");  // PORT: the origin's
    QTest::newRow("another port") << QByteArray("127.0.0.1:PORT");
    QTest::newRow("no port") << QByteArray("127.0.0.1");
    QTest::newRow("empty port") << QByteArray("127.0.0.1:");
    QTest::newRow("port zero") << QByteArray("127.0.0.1:0");
    QTest::newRow("named port") << QByteArray("127.0.0.1:https");
    QTest::newRow("port and more") << QByteArray("127.0.0.1:443x");
    QTest::newRow("empty host") << QByteArray(":443");
    QTest::newRow("junk") << QByteArray("\x01\xff:443");
  }

  void tunnelRefusesOtherPorts() {
    QFETCH(QByteArray, authority);
    LoopbackServer origin;
    ProxyFront front;  // tunnels port 443 only
    const QByteArray received =
        exchange(front, "CONNECT " + withPort(authority, origin.port()) + " HTTP/1.1\r\n\r\n");
    QVERIFY2(received.startsWith("HTTP/1.1 403 Forbidden\r\n"), received.constData());
    QVERIFY(received.contains("only port 443"));
    QCOMPARE(origin.connections(), 0);
    QVERIFY(waitUntil([&] { return !front.log.isEmpty(); }, kWaitMs));
    QVERIFY2(front.log.front().startsWith("CONNECT ") && front.log.front().endsWith(" -> 403"),
             qPrintable(front.log.front()));
  }

  // Loopback, link-local and private addresses are refused however they are written, and
  // wherever a name leads, before any connection: to plain requests and tunnels alike.
  void refusesPrivateAddresses_data() {
    QTest::addColumn<QByteArray>("host");  // PORT: the origin's, on 127.0.0.1
    for (const char* loopback :
         {"127.0.0.1", "localhost", "0.0.0.0", "2130706433", "0x7f000001", "127.1",
          "[::ffff:127.0.0.1]", "[::ffff:7f00:1]", "[::1]", "LOCALHOST"})
      QTest::newRow(loopback) << QByteArray(loopback);
    for (const char* other : {"10.0.0.1", "172.16.5.4", "192.168.1.1", "169.254.169.254",
                              "100.64.0.1", "[fe80::1]", "[fd00::1]", "[::]"})
      QTest::newRow(other) << QByteArray(other);
  }
  void refusesPrivateAddresses() {
    QFETCH(QByteArray, host);
    LoopbackServer origin;
    for (const bool tunnel : {false, true}) {
      ProxyFront front;
      front.limits.reachable = {};
      front.limits.tunnelPort = origin.port();
      const QByteArray authority = host + ':' + QByteArray::number(origin.port());
      const QByteArray received =
          exchange(front, tunnel ? "CONNECT " + authority + " HTTP/1.1\r\n\r\n"
                                 : "GET http://" + authority + "/ HTTP/1.1\r\n\r\n");
      QVERIFY2(received.startsWith("HTTP/1.1 403 Forbidden\r\n"), received.constData());
      QVERIFY2(received.contains("--allow-private"), received.constData());
      QVERIFY(waitUntil([&] { return !front.log.isEmpty(); }, kWaitMs));
      QVERIFY2(front.log.front().endsWith(" -> 403"), qPrintable(front.log.front()));
    }
    QCOMPARE(origin.connections(), 0);
  }

  // What --allow-private names is reached, and only that.
  void reachesWhatIsAllowed() {
    LoopbackServer origin;
    origin.defaultReply = Reply::ok("allowed");
    const QByteArray port = QByteArray::number(origin.port());
    const QByteArray request = "GET http://localhost:" + port + "/ HTTP/1.1\r\n\r\n";
    {
      ProxyFront front;
      front.limits.reachable = {};
      QVERIFY(front.limits.reachable.allow("127.0.0.1:" + QString::number(origin.port() + 1)));
      QVERIFY(exchange(front, request).startsWith("HTTP/1.1 403"));
    }
    QCOMPARE(origin.connections(), 0);
    ProxyFront front;
    front.limits.reachable = {};
    QVERIFY(front.limits.reachable.allow("127.0.0.1:" + QString::fromLatin1(port)));
    QCOMPARE(exchange(front, request), Reply::ok("allowed").bytes);
  }

  void readsWhatToAllow_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("allowed");  // -1: the entry is refused
    QTest::newRow("an address, any port") << "127.0.0.1" << "127.0.0.1" << 1 << 1;
    QTest::newRow("another address") << "127.0.0.1" << "127.0.0.2" << 80 << 0;
    QTest::newRow("address and port") << "127.0.0.1:8888" << "127.0.0.1" << 8888 << 1;
    QTest::newRow("another port") << "127.0.0.1:8888" << "127.0.0.1" << 8889 << 0;
    QTest::newRow("IPv6 and port") << "[::1]:8888" << "::1" << 8888 << 1;
    QTest::newRow("IPv6") << " ::1 " << "::1" << 443 << 1;
    QTest::newRow("IPv4 written as IPv6") << "::ffff:127.0.0.1" << "127.0.0.1" << 80 << 1;
    QTest::newRow("reached written as IPv6") << "127.0.0.1" << "::ffff:127.0.0.1" << 80 << 1;
    QTest::newRow("network") << "192.168.1.0/24" << "192.168.1.77" << 80 << 1;
    QTest::newRow("beyond the network") << "192.168.1.0/24" << "192.168.2.1" << 80 << 0;
    QTest::newRow("public, without asking") << "" << "8.8.8.8" << 80 << -1;
    for (const char* wrong : {"localhost", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536",
                              "127.0.0.1:+80", "[::1", "[::1]8888", "10.0.0.0/40", "", "::1:x"})
      QTest::newRow(wrong) << QString::fromLatin1(wrong) << "8.8.8.8" << 80 << -1;
  }
  void readsWhatToAllow() {
    QFETCH(QString, entry);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(int, allowed);
    netskim::gateway::AddressPolicy policy;
    QCOMPARE(policy.allow(entry), allowed >= 0);
    if (allowed >= 0) {
      QCOMPARE(policy.allows(QHostAddress(address), static_cast<quint16>(port)), allowed == 1);
    } else {
      QVERIFY(policy.allows(QHostAddress(address), 80));  // a public address always
    }
  }

  void tellsWhatIsRestricted_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("kind");
    const auto row = [](const char* address, const char* kind) {
      QTest::newRow(address) << QString::fromLatin1(address) << QString::fromLatin1(kind);
    };
    row("127.0.0.1", "a loopback address");
    row("127.255.255.254", "a loopback address");
    row("::1", "a loopback address");
    row("::ffff:127.0.0.1", "a loopback address");
    row("::7f00:1", "a loopback address");
    row("64:ff9b::7f00:1", "a loopback address");
    row("0.0.0.0", "an unspecified address");
    row("::", "an unspecified address");
    row("169.254.169.254", "a link-local address");
    row("fe80::1", "a link-local address");
    row("10.1.2.3", "a private address");
    row("172.16.0.1", "a private address");
    row("172.31.255.255", "a private address");
    row("192.168.0.1", "a private address");
    row("100.64.0.1", "a private address");
    row("fd12:3456::1", "a private address");
    row("::ffff:192.168.0.1", "a private address");
    row("172.32.0.1", "");
    row("8.8.8.8", "");
    row("2a00:1450:4001::1", "");
    row("::ffff:8.8.8.8", "");
  }
  void tellsWhatIsRestricted() {
    QFETCH(QString, address);
    QFETCH(QString, kind);
    QCOMPARE(netskim::gateway::AddressPolicy::restrictedKind(QHostAddress(address)), kind);
  }

  void tunnelToNothingListening() {
    ProxyFront front;
    front.limits.tunnelPort = closedPort();
    const QByteArray received = exchange(
        front, withPort("CONNECT 127.0.0.1:PORT HTTP/1.1\r\n\r\n", front.limits.tunnelPort));
    QVERIFY2(received.startsWith("HTTP/1.1 502 Bad Gateway\r\n"), received.constData());
    QVERIFY(received.contains("Connection refused"));
  }

  // A TLS exchange inside the tunnel, the server closing first.
  void tunnelCarriesTls() {
    TlsServer origin(TlsServer::Mode::Direct);
    ProxyFront front;
    front.limits.tunnelPort = origin.port();

    QSslSocket client;
    client.setProxy(QNetworkProxy::NoProxy);
    QSslConfiguration configuration = client.sslConfiguration();
    configuration.setCaCertificates(TlsServer::testAuthority());
    client.setSslConfiguration(configuration);
    QByteArray received;
    connect(&client, &QSslSocket::readyRead, this, [&] { received += client.readAll(); });
    QList<QSslError> errors;
    connect(&client, &QSslSocket::sslErrors, this, [&](const QList<QSslError>& e) { errors = e; });

    client.connectToHost(QHostAddress::LocalHost, front.port());
    client.write(withPort("CONNECT 127.0.0.1:PORT HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n\r\n",
                          origin.port()));
    QVERIFY(waitUntil([&] { return received.size() >= kEstablished.size(); }, kWaitMs));
    QCOMPARE(received, kEstablished);

    received.clear();
    client.setPeerVerifyName(QStringLiteral("127.0.0.1"));
    client.startClientEncryption();
    QVERIFY(waitUntil([&] { return client.isEncrypted() || !errors.isEmpty(); }, kWaitMs));
    QVERIFY(errors.isEmpty());
    client.write("GET /inside HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QVERIFY(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; },
                      kWaitMs));
    QCOMPARE(received, origin.reply);
    QCOMPARE(origin.requests, QList<QByteArray>{"GET /inside HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"});
    QVERIFY(waitUntil([&] { return !front.log.isEmpty(); }, kWaitMs));
    QCOMPARE(front.log.front(),
             QString::fromLatin1(withPort("CONNECT 127.0.0.1:PORT -> 200", origin.port())));
  }

  // What came with the CONNECT head goes first; the client closing first closes the server
  // once all it sent has arrived.
  void tunnelPassesBothWaysUntilTheClientCloses() {
    RawOrigin origin;
    origin.answerAt = 10;  // "early" and "later"
    origin.answer = "pong";
    origin.closeAfter = false;
    ProxyFront front;
    front.limits.tunnelPort = origin.port();
    const QByteArray head = withPort("CONNECT 127.0.0.1:PORT HTTP/1.1\r\n\r\n", origin.port());
    front.handOverAt = head.size() + 5;

    Client client(front);
    client.socket.write(head + "early");
    QVERIFY(waitUntil([&] { return client.received == kEstablished; }, kWaitMs));
    QVERIFY(waitUntil([&] { return origin.received == "early"; }, kWaitMs));
    client.socket.write("later");
    QVERIFY(waitUntil([&] { return client.received == kEstablished + "pong"; }, kWaitMs));
    client.socket.write(QByteArray(2 << 20, 'z'));
    client.socket.disconnectFromHost();
    QVERIFY(waitUntil([&] { return origin.closed; }, kWaitMs));
    QCOMPARE(origin.received.size(), 10 + (2 << 20));
    QVERIFY(origin.received == "earlylater" + QByteArray(2 << 20, 'z'));
  }
};

NETSKIM_TEST_MAIN(RelayTest)
#include "relay_tests.moc"
