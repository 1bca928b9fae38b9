#include "gateway/client_connections.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>

#include <utility>

namespace netskim::gateway {

ClientConnections::ClientConnections(int max) : max_(max) {
  clock_.start();
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &ClientConnections::accept);
}

void ClientConnections::acceptFrom(QTcpServer& server, std::function<void(QTcpSocket*)> serve) {
  server_ = &server;
  serve_ = std::move(serve);
  server.setListenBacklogSize(kListenQueue);
  // Connections wait in the system's queue, not in the server's list of those taken in, where
  // each would hold a descriptor before it is counted.
  server.setMaxPendingConnections(1);
  connect(&server, &QTcpServer::newConnection, this, &ClientConnections::accept);
}

void ClientConnections::accept() {
  while (server_->hasPendingConnections()) {
    if (!makeRoom()) {
      // The rest wait in the system's queue; a connection's end or the retry looks again.
      full_ = true;
      server_->pauseAccepting();
      if (!retry_.isActive()) retry_.start(kDisplaceableAfterMs);
      return;
    }
    QTcpSocket* socket = server_->nextPendingConnection();
    add(socket);
    serve_(socket);
  }
  if (std::exchange(full_, false)) {
    retry_.stop();
    server_->resumeAccepting();
  }
}

bool ClientConnections::makeRoom() {
  if (connections_.size() < max_) return true;
  const qint64 now = clock_.elapsed();
  auto idlest = connections_.end();
  for (auto each = connections_.begin(); each != connections_.end(); ++each) {
    if (each->waiting || now - each->lastMovedMs < kDisplaceableAfterMs) continue;
    if (idlest == connections_.end() || each->lastMove < idlest->lastMove) idlest = each;
  }
  if (idlest == connections_.end()) return false;
  QTcpSocket* socket = idlest.key();
  connections_.erase(idlest);  // gone from the count now, whenever its owner lets it go
  resetConnection(socket);
  return connections_.size() < max_;
}

void ClientConnections::add(QTcpSocket* socket) {
  socket->setReadBufferSize(kReadBuffer);
  moved(connections_[socket]);
  const auto movedOn = [this, socket] {
    if (const auto found = connections_.find(socket); found != connections_.end()) moved(*found);
  };
  connect(socket, &QIODevice::readyRead, this, movedOn);
  connect(socket, &QIODevice::bytesWritten, this, movedOn);
  connect(socket, &QObject::destroyed, this, [this, socket] {
    // Room for one that waits to come in, once this signal is over.
    if (connections_.remove(socket) && full_) QTimer::singleShot(0, this, &ClientConnections::accept);
  });
}

void ClientConnections::setWaiting(QTcpSocket* socket, bool waiting) {
  if (const auto found = connections_.find(socket); found != connections_.end()) {
    found->waiting = waiting;
    moved(*found);
  }
}

void ClientConnections::moved(Connection& connection) {
  connection.lastMovedMs = clock_.elapsed();
  connection.lastMove = ++moves_;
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
