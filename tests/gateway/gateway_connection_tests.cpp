// The gateway against clients that hold its connections: an answer nobody reads is dropped in
// the time allowed, a body sent after a search is let go of only up to a bound, at most 256
// connections are served (more wait; one idle for a second gives its place, the one idle
// longest first; none waiting for its answer is dropped), and a flood of silent
// connections past the gateway's descriptors does not stop it serving.
// And against an instance whose answers drip: what clients that went asked is given up, and
// searches that drip hold up no other.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "ask_gateway.h"
#include "fake_instance.h"
#include "loopback_server.h"
#include "server_program.h"
#include "silent_clients.h"
#include "test_main.h"
#include "gateway/gateway_server.h"

using namespace netskim;
using namespace netskim::test;

namespace {

constexpr int kWaitMs = 20000;

// A client of the system's own sockets that sends a request and reads nothing of the answer:
// its small receive buffer fills and the rest of the answer waits at the gateway.
class UnreadingClient {
 public:
  UnreadingClient(quint16 port, const QByteArray& request) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int small = 4096;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sent_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            send(request);
  }
  ~UnreadingClient() { ::close(fd_); }
  UnreadingClient(const UnreadingClient&) = delete;
  UnreadingClient& operator=(const UnreadingClient&) = delete;

  bool sent() const { return sent_; }
  bool send(const QByteArray& bytes) const {
    return ::send(fd_, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) ==
           bytes.size();
  }
  // Whether the gateway has dropped the connection, seen without reading what it sent.
  bool dropped() const {
    pollfd each{fd_, 0, 0};  // a reset is told whatever is asked
    return ::poll(&each, 1, 0) == 1 && (each.revents & (POLLHUP | POLLERR)) != 0;
  }

 private:
  int fd_ = -1;
  bool sent_ = false;
};

QByteArray request(const QByteArray& address, const QByteArray& host) {
  return "GET " + address + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
}

// A PNG picture of `size` bytes, as far as its first bytes tell.
QByteArray largePicture(qsizetype size) {
  QByteArray bytes(size, '\0');
  bytes.replace(0, 8, "\x89PNG\r\n\x1a\n");
  return bytes;
}

// Clients that each ask for a search of their own on the web site.
void askSearches(Clients& clients, quint16 port, int count, const QByteArray& words) {
  for (int i = 0; i < count; ++i) {
    const QByteArray address =
        "http://www.google.com/search?q=" + words + QByteArray::number(i);
    addClients(clients, port, 1, request(address, "www.google.com"));
  }
}

// An instance whose web searches drip, a byte every 20 ms and never done, and a gateway whose
// times are far longer than any test's: what ends a search here is not a timer.
struct DrippingInstance {
  DrippingInstance() {
    instance.answer("general", 1,
                    FakeInstance::Answer::drip("HTTP/1.1 200 OK\r\nContent-Type: application/json"
                                               "\r\nContent-Length: 1000000\r\n\r\n",
                                               {}, true));
    gateway::RelayLimits limits;
    limits.reachable = gateway::AddressPolicy::loopback();
    gateway = std::make_unique<gateway::GatewayServer>(instance.url(), sites::SiteHosts{}, limits,
                                                       gateway::FetchLimits{8 << 20, 600'000,
                                                                            600'000});
    gateway->listen(0);
  }

  // Waits until the instance holds `count` searches open.
  bool dripping(int count) {
    return waitUntil(
        [&] { return instance.searches.size() == count && instance.connections() == count; },
        kWaitMs);
  }

  FakeInstance instance;
  std::unique_ptr<gateway::GatewayServer> gateway;
};

}  // namespace

class GatewayConnectionTest : public QObject {
  Q_OBJECT

 private slots:
  // Clients that ask for a 4 MiB picture and never read it hold the gateway's memory only
  // for the time allowed.
  void anAnswerNobodyReadsIsDropped() {
    FakeInstance instance;
    instance.answer("images", 1,
                    {200, FakeInstance::results("pic", 1, 1, 0, [&](QJsonObject& result, int) {
                       result["img_src"] = instance.pictureAddress("full");
                     })});
    instance.picture("full", {200, largePicture(4 << 20), "image/png"});
    gateway::RelayLimits limits;
    limits.reachable = gateway::AddressPolicy::loopback();
    gateway::GatewayServer gateway(instance.url(), sites::SiteHosts{}, limits);
    gateway.setConnectionLimits({256, 300});
    QVERIFY(gateway.listen(0));
    const QByteArray page =
        askGateway(gateway.port(), "http://images.google.com/images?q=cats&start=0");
    const QRegularExpressionMatch id =
        QRegularExpression("/picture/([0-9a-z]+)").match(QString::fromLatin1(page));
    QVERIFY2(id.hasMatch(), page.constData());

    const QByteArray asked =
        request("http://images.google.com/picture/" + id.captured(1).toLatin1(),
                "images.google.com");
    std::vector<std::unique_ptr<UnreadingClient>> clients;
    for (int i = 0; i < 5; ++i) {
      clients.push_back(std::make_unique<UnreadingClient>(gateway.port(), asked));
      QVERIFY(clients.back()->sent());
    }
    QVERIFY(waitUntil(
        [&] {
          for (const auto& client : clients)
            if (!client->dropped()) return false;
          return true;
        },
        kWaitMs));
    QVERIFY(waitUntil([&] { return gateway.openConnections() == 0; }, kWaitMs));
  }

  // A client that keeps sending but reads nothing of what is passed on to it is dropped too.
  void aPassedOnAnswerNobodyReadsIsDropped() {
    LoopbackServer origin;
    Reply flood;
    flood.bytes = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n";
    flood.floodTo = 64 << 20;
    origin.queue(flood);
    FakeInstance instance;
    gateway::RelayLimits limits;
    limits.idleTimeoutMs = 300;
    limits.reachable = gateway::AddressPolicy::loopback();
    gateway::GatewayServer gateway(instance.url(), sites::SiteHosts{}, limits);
    QVERIFY(gateway.listen(0));
    const QByteArray target = "127.0.0.1:" + QByteArray::number(origin.port());
    UnreadingClient client(gateway.port(),
                           "POST http://" + target + "/upload HTTP/1.1\r\nHost: " + target +
                               "\r\nContent-Length: 100000000\r\n\r\n");
    QVERIFY(client.sent());
    // A byte now and then, each sooner than the idle time.
    QVERIFY(waitUntil([&] { return !client.send("x") || client.dropped(); }, kWaitMs));
    QVERIFY(client.dropped());
  }

  void aBodyAfterASearchIsLetGoOfWithinBounds_data() {
    QTest::addColumn<qsizetype>("bodySize");
    QTest::newRow("a small body, answered") << qsizetype(4096);
    QTest::newRow("megabytes, dropped") << qsizetype(32 << 20);
  }

  // A client that sends a body after the head of a search, while the instance is slow to
  // answer: the gateway lets go of a small one and answers; megabytes drop the client rather
  // than pile up in the gateway for as long as the search takes.
  void aBodyAfterASearchIsLetGoOfWithinBounds() {
    QFETCH(qsizetype, bodySize);
    const bool answered = bodySize <= gateway::GatewayServer::kMaxIgnoredBody;
    LoopbackServer instance;
    instance.defaultReply.closeAfter = answered;  // held open, the search never ends
    if (!answered) instance.defaultReply.bytes.clear();
    gateway::RelayLimits limits;
    limits.reachable = gateway::AddressPolicy::loopback();
    gateway::GatewayServer gateway(
        QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(instance.port())), sites::SiteHosts{},
        limits);
    QVERIFY(gateway.listen(0));

    QTcpSocket client;
    QByteArray received;
    connect(&client, &QTcpSocket::readyRead, [&] { received += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, gateway.port());
    client.write(request("http://www.google.com/search?q=slow+cats", "www.google.com") +
                 QByteArray(bodySize, 'x'));
    // A client dropped early may take its search with it before the instance hears of it.
    if (answered) QVERIFY(instance.waitForRequests(1, kWaitMs));
    QVERIFY(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; },
                      kWaitMs));
    if (answered) {
      QVERIFY2(received.startsWith("HTTP/1.1 "), received.left(200).constData());
    } else {
      QVERIFY2(received.isEmpty(), received.left(200).constData());
      QVERIFY(waitUntil([&] { return gateway.openConnections() == 0; }, kWaitMs));
    }
  }

  // Past 256 connections, a new one waits to be taken in until one has been idle for a while,
  // then takes its place: the one idle longest goes first; the gateway serves on.
  void servesAtMostSoManyConnections() {
    FakeInstance instance;
    gateway::GatewayServer gateway(instance.url(), sites::SiteHosts{}, {});
    QVERIFY(gateway.listen(0));
    // In groups the system takes in at once, each taken by the gateway before the next.
    Clients clients;
    for (int group = 0; group < 15; ++group) {
      addClients(clients, gateway.port(), 20);
      QVERIFY(waitUntil(
          [&] {
            return allSettled(clients) &&
                   gateway.openConnections() == std::min<int>(clients.size(), 256);
          },
          kWaitMs));
    }
    QVERIFY(waitUntil([&] { return stillConnected(clients) == 256; }, kWaitMs));
    for (int i = 0; i < 300; ++i) {
      if (i < 40) QVERIFY(clients[i]->state() == QAbstractSocket::UnconnectedState);
      if (i >= 60) QVERIFY(clients[i]->state() == QAbstractSocket::ConnectedState);
    }

    const QByteArray answer = askGateway(gateway.port(), "http://www.google.com/");
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
    QVERIFY(waitUntil([&] { return stillConnected(clients) == 255; }, kWaitMs));
    QCOMPARE(gateway.openConnections(), 255);
  }

  // More searches at once than connections are served, each slow to come from the instance:
  // those past the bound wait to be taken in, no connection waiting for its answer is dropped
  // for a newer one, and every search is answered.
  void aBurstLargerThanTheBoundIsServedInTurn() {
    FakeInstance instance;
    // The answer's last bytes come one every few milliseconds: each search waits a while at
    // the gateway, however loaded the machine, and no deadline of the gateway's ends it. The
    // instance closes after each answer, and says so.
    const QByteArray body = FakeInstance::results("r", 1, 3, 0);
    const qsizetype dripped = 16;
    instance.answer("general", 1,
                    FakeInstance::Answer::drip("HTTP/1.1 200 OK\r\nContent-Type: application/json"
                                               "\r\nConnection: close\r\nContent-Length: " +
                                                   QByteArray::number(body.size()) + "\r\n\r\n" +
                                                   body.first(body.size() - dripped),
                                               body.last(dripped), false, 2));
    gateway::RelayLimits limits;
    limits.reachable = gateway::AddressPolicy::loopback();
    gateway::GatewayServer gateway(instance.url(), sites::SiteHosts{}, limits,
                                   gateway::FetchLimits{8 << 20, 600'000, 600'000});
    gateway.setConnectionLimits({8, 30000});
    QVERIFY(gateway.listen(0));
    Clients clients;
    askSearches(clients, gateway.port(), 24, "burst");
    QVERIFY(waitUntil(
        [&] {
          return std::all_of(clients.begin(), clients.end(), [](const auto& client) {
            return client->state() == QAbstractSocket::UnconnectedState;
          });
        },
        60000));
    for (const auto& client : clients) {
      const QByteArray answer = client->readAll();
      QVERIFY2(answer.startsWith("HTTP/1.1 200") && answer.contains("http://r.test/3"),
               answer.left(200).constData());
    }
  }

  // Eight searches whose clients went (more than the HTTP client opens connections to one
  // server), each on a connection to the instance that drips: those connections are closed,
  // and the next search is answered.
  void searchesWhoseClientsWentAreGivenUp() {
    DrippingInstance t;
    Clients clients;
    askSearches(clients, t.gateway->port(), 8, "drip");
    QVERIFY(t.dripping(8));
    clients.clear();
    QVERIFY(waitUntil([&] { return t.instance.connections() == 0; }, kWaitMs));
    t.instance.answer("general", 1, {200, FakeInstance::results("r", 1, 3, 0)});
    const QByteArray answer =
        askGateway(t.gateway->port(), "http://www.google.com/search?q=after");
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(300).constData());
    QVERIFY(answer.contains("http://r.test/3"));
  }

  // While six clients wait for searches that drip, another search is answered at once, on a
  // connection of its own.
  void searchesThatDripHoldUpNoOther() {
    DrippingInstance t;
    Clients clients;
    askSearches(clients, t.gateway->port(), 6, "drip");
    QVERIFY(t.dripping(6));
    t.instance.answer("files", 1, {200, FakeInstance::results("f", 1, 3, 0)});
    const QByteArray answer =
        askGateway(t.gateway->port(), "http://www.ftpfinder.net/cgi-bin/s?q=other&f=1");
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(300).constData());
    QVERIFY(answer.contains("http://f.test/3"));
    QCOMPARE(stillConnected(clients), 6);
    QCOMPARE(t.instance.connections(), 6);
  }

  // 1,068 connections that never finish their request, to the gateway program allowed 1,024
  // descriptors: it keeps to its bound, far from its last descriptor, and answers the next
  // request.
  void aFloodOfUnfinishedRequestsDoesNotStopIt() {
    if (!allowDescriptors(4096)) QSKIP("this process may not open 4,096 descriptors");
    ServerProgram gateway(1024);
    gateway.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const quint16 gatewayPort = gateway.start(
        NETSKIM_GATEWAY_PROGRAM, {"http://127.0.0.1:9/", "--allow-private", "127.0.0.1:9"});
    QVERIFY(gatewayPort != 0);

    // The start of a request makes the system take in every connection, however many come
    // at once.
    Clients clients;
    addClients(clients, gatewayPort, 1068, "GET http://www.google.com/ HTTP/1.1\r\n");
    QVERIFY(waitUntil([&] { return allSettled(clients); }, 60000));
    QVERIFY(waitUntil([&] { return stillConnected(clients) <= 256; }, 60000));
    const QByteArray answer = askGateway(gatewayPort, "http://www.google.com/");
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
    const qsizetype descriptors =
        QDir(QStringLiteral("/proc/%1/fd").arg(gateway.process.processId())).entryList(QDir::Files).size();
    QVERIFY2(descriptors < 300, qPrintable(QString::number(descriptors)));
  }
};

NETSKIM_TEST_MAIN(GatewayConnectionTest)
#include "gateway_connection_tests.moc"
