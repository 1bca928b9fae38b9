// Many web searches at once through the gateway, as many programs (or tabs) behind one gateway
// ask them: COUNT clients connect at the same moment, each asks its own words, and each waits
// for its whole page. Against the same COUNT clients fetching the instance's answer directly.
// The instance is a plain loopback server in this process that answers every request at once
// with a recorded-shape answer of 30 results, so that what is measured is the gateway's own
// handling: its bound on connections, the queue behind it and its connections to the instance.
// Prints, per round (the two interleaved), completed / asked and the wall time from the first
// connect to the last answer; then the fastest and the median of the rounds.
//
// Usage: concurrent_search_bench [COUNT [ROUNDS]] (1000 and 5 unless given)
#include "fake_instance.h"
#include "gateway/gateway_server.h"
#include "run_until.h"
#include "silent_clients.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace netskim;
using namespace netskim::test;

namespace {

// The instance: every request, whatever its target, gets the same answer, and the connection
// is closed after it. Its listen queue is as deep as the gateway's, so that neither side's
// clients wait for the system to retry a connection the other would have taken in.
class PlainInstance {
 public:
  PlainInstance() {
    const QByteArray body = FakeInstance::results("r", 1, 30, 3000);
    response_ = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    server_.setListenBacklogSize(gateway::ClientConnections::kListenQueue);
    server_.setMaxPendingConnections(1 << 16);
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
  }
  quint16 port() const { return server_.serverPort(); }
  QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/searx/").arg(port())); }

 private:
  void serve(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      head_[socket] += socket->readAll();
      if (!head_[socket].contains("\r\n\r\n")) return;
      head_.remove(socket);
      socket->write(response_);
      socket->disconnectFromHost();
    });
  }

  QTcpServer server_;
  QByteArray response_;
  QHash<QTcpSocket*, QByteArray> head_;
};

struct Round {
  int completed = 0;
  qint64 ms = 0;
};

// `count` clients that connect to `port` at once, each sending the request `requestOf(i)`
// gives, and read until the server closes; an answer counts when it is a 200 holding `mark`.
template <typename Request>
Round askAtOnce(quint16 port, int count, Request requestOf, const QByteArray& mark) {
  std::vector<std::unique_ptr<QTcpSocket>> clients;
  std::vector<QByteArray> answers(count);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < count; ++i) {
    clients.push_back(std::make_unique<QTcpSocket>());
    QTcpSocket* client = clients.back().get();
    QObject::connect(client, &QTcpSocket::readyRead, client,
                     [client, &answer = answers[i]] { answer += client->readAll(); });
    client->connectToHost(QHostAddress::LocalHost, port);
    client->write(requestOf(i));
  }
  const auto closed = [&] {
    return std::all_of(clients.begin(), clients.end(), [](const auto& client) {
      return client->state() == QAbstractSocket::UnconnectedState;
    });
  };
  runUntil(closed, 180000);
  Round round;
  round.ms = clock.elapsed();
  for (int i = 0; i < count; ++i) {
    const QByteArray& answer = answers[i] + clients[i]->readAll();
    round.completed += answer.startsWith("HTTP/1.1 200") && answer.contains(mark);
  }
  return round;
}

Round throughGateway(quint16 gatewayPort, int count, int round) {
  return askAtOnce(
      gatewayPort, count,
      [round](int i) {
        return "GET http://www.google.com/search?q=round" + QByteArray::number(round) + "word" +
               QByteArray::number(i) + " HTTP/1.1\r\nHost: www.google.com\r\n\r\n";
      },
      "http://r.test/30");
}

Round straightToInstance(quint16 instancePort, int count, int round) {
  return askAtOnce(
      instancePort, count,
      [round](int i) {
        return "GET /searx/search?q=round" + QByteArray::number(round) + "word" +
               QByteArray::number(i) +
               "&format=json&categories=general&pageno=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
      },
      "http://r.test/30");
}

double median(std::vector<qint64> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (count < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: concurrent_search_bench [COUNT [ROUNDS]]\n");
    return 2;
  }
  // Each search holds a client's descriptor and the gateway's (or the instance's) one; the
  // usual soft limit of 1,024 would refuse connections long before the gateway's own bound.
  if (!allowDescriptors(4 * static_cast<rlim_t>(count) + 256)) {
    std::fprintf(stderr, "concurrent_search_bench: cannot open %d descriptors\n", 4 * count);
    return 1;
  }

  PlainInstance instance;
  gateway::RelayLimits limits;
  limits.reachable = gateway::AddressPolicy::loopback();
  gateway::GatewayServer gateway(instance.url(), sites::SiteHosts{}, limits);
  if (!gateway.listen(0)) return 1;

  std::vector<qint64> gatewayMs, directMs;
  int gatewayLeast = count, directLeast = count;
  std::printf("%d searches at once, %d rounds (gateway, then the instance directly)\n", count,
              rounds);
  for (int round = 0; round < rounds; ++round) {
    const Round through = throughGateway(gateway.port(), count, round);
    const Round direct = straightToInstance(instance.port(), count, round);
    std::printf("  round %d: gateway %d / %d in %lld ms; instance directly %d / %d in %lld ms\n",
                round + 1, through.completed, count, static_cast<long long>(through.ms),
                direct.completed, count, static_cast<long long>(direct.ms));
    std::fflush(stdout);
    gatewayMs.push_back(through.ms);
    directMs.push_back(direct.ms);
    gatewayLeast = std::min(gatewayLeast, through.completed);
    directLeast = std::min(directLeast, direct.completed);
  }
  const qint64 gatewayFastest = *std::min_element(gatewayMs.begin(), gatewayMs.end());
  const qint64 directFastest = *std::min_element(directMs.begin(), directMs.end());
  std::printf("Completed through the gateway: %d / %d in every round (fewest); directly: %d / %d\n",
              gatewayLeast, count, directLeast, count);
  std::printf("Wall time, fastest / median: gateway %lld / %.0f ms, instance directly %lld / "
              "%.0f ms: %.3gx / %.3gx\n",
              static_cast<long long>(gatewayFastest), median(gatewayMs),
              static_cast<long long>(directFastest), median(directMs),
              double(gatewayFastest) / double(std::max<qint64>(directFastest, 1)),
              median(gatewayMs) / std::max(median(directMs), 1.0));
  return gatewayLeast == count ? 0 : 1;
}
