#pragma once
// Many client connections at once, for the servers' bounds on connections: clients that
// connect, send the start of a request or nothing, and hold on.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

#include <memory>
#include <vector>

#include <sys/resource.h>

namespace netskim::test {

using Clients = std::vector<std::unique_ptr<QTcpSocket>>;

// Adds `count` clients of the server on `port` that send `start` (none, or the start of a
// request they never finish) and read whatever comes.
inline void addClients(Clients& clients, quint16 port, int count, const QByteArray& start = {}) {
  for (int i = 0; i < count; ++i) {
    clients.push_back(std::make_unique<QTcpSocket>());
    clients.back()->connectToHost(QHostAddress::LocalHost, port);
    if (!start.isEmpty()) clients.back()->write(start);
  }
}

// Whether every client has either connected or been closed.
inline bool allSettled(const Clients& clients) {
  for (const auto& client : clients) {
    const auto state = client->state();
    if (state != QAbstractSocket::ConnectedState && state != QAbstractSocket::UnconnectedState)
      return false;
  }
  return true;
}

inline int stillConnected(const Clients& clients) {
  int open = 0;
  for (const auto& client : clients) open += client->state() == QAbstractSocket::ConnectedState;
  return open;
}

// Lets this process open at least `wanted` descriptors, as far as its hard limit allows.
inline bool allowDescriptors(rlim_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= wanted) return true;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) return false;
  limit.rlim_cur = wanted;
  return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace netskim::test
