#include "gateway/client_connections.h"

#include <QTcpSocket>

#include <sys/socket.h>

#include <utility>

namespace netskim::gateway {

void ClientConnections::add(QTcpSocket* socket) {
  socket->setReadBufferSize(kReadBuffer);
  connections_.insert(socket, Connection{++moves_, false});
  connect(socket, &QIODevice::readyRead, this, [this, socket] { moved(socket); });
  connect(socket, &QIODevice::bytesWritten, this, [this, socket] { moved(socket); });
  connect(socket, &QObject::destroyed, this, [this, socket] { connections_.remove(socket); });
  while (connections_.size() > max_ && connections_.size() > 1) closeIdlest(socket);
}

void ClientConnections::setWaiting(QTcpSocket* socket, bool waiting) {
  if (const auto found = connections_.find(socket); found != connections_.end()) {
    found->waiting = waiting;
    found->lastMoved = ++moves_;
  }
}

void ClientConnections::moved(QTcpSocket* socket) {
  if (const auto found = connections_.find(socket); found != connections_.end()) {
    found->lastMoved = ++moves_;
  }
}

void ClientConnections::closeIdlest(const QTcpSocket* spared) {
  auto idlest = connections_.end();
  for (auto each = connections_.begin(); each != connections_.end(); ++each) {
    if (each.key() == spared) continue;
    if (idlest == connections_.end() ||
        std::pair(each->waiting, each->lastMoved) < std::pair(idlest->waiting, idlest->lastMoved)) {
      idlest = each;
    }
  }
  if (idlest == connections_.end()) return;
  QTcpSocket* socket = idlest.key();
  connections_.erase(idlest);  // gone from the count now, whenever its owner lets it go
  resetConnection(socket);
}

void resetConnection(QTcpSocket* socket) {
  if (socket->socketDescriptor() >= 0) {
    const linger now{1, 0};
    setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now,
               sizeof now);
  }
  socket->abort();
}

}  // namespace netskim::gateway
