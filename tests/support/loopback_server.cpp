#include "loopback_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <memory>
#include <utility>

namespace netskim::test {
namespace {

// A close with a zero linger time makes the system send a reset instead of a close.
void resetConnection(QTcpSocket* socket) {
  const linger now{1, 0};
  setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now,
             sizeof now);
  socket->abort();
}

// Whether the client's system has acknowledged every byte written: Qt holds none back and the
// kernel's send queue, which keeps each byte until its acknowledgement, is empty.
bool allBytesTaken(QTcpSocket* socket) {
  if (socket->bytesToWrite() > 0) return false;
  int unacknowledged = 0;
  return ioctl(static_cast<int>(socket->socketDescriptor()), SIOCOUTQ, &unacknowledged) == 0 &&
         unacknowledged == 0;
}

// A reset throws away what the server's system has not sent yet, but not what the client's
// has acknowledged: that waits in its receive queue, and a read takes it before the reset.
// So the reset goes once every byte is acknowledged, asked every millisecond.
void resetOnceTaken(QTcpSocket* socket) {
  socket->flush();
  auto* poll = new QTimer(socket);
  poll->setInterval(1);
  QObject::connect(poll, &QTimer::timeout, socket, [socket, poll] {
    if (socket->state() != QAbstractSocket::ConnectedState) {
      poll->stop();  // the client went first: nothing is left to reset
    } else if (allBytesTaken(socket)) {
      poll->stop();
      resetConnection(socket);
    }
  });
  poll->start();
}

}  // namespace

Reply Reply::ok(const QByteArray& body) {
  Reply reply;
  reply.bytes = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n" + body;
  return reply;
}

Reply Reply::raw(const QByteArray& bytes) {
  Reply reply;
  reply.bytes = bytes;
  return reply;
}

Reply Reply::held(const QByteArray& bytes) {
  Reply reply = raw(bytes);
  reply.closeAfter = false;
  return reply;
}

LoopbackServer::LoopbackServer() {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, &LoopbackServer::accept);
}

LoopbackServer::~LoopbackServer() { server_.close(); }

void LoopbackServer::accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    ++connections_;
    socket->setParent(this);
    Reply reply = defaultReply;
    if (!queued_.empty()) {
      reply = std::move(queued_.front());
      queued_.pop_front();
    }
    if (reply.closeAtOnce) {
      socket->disconnectFromHost();
      continue;
    }
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received, reply] {
      const bool hadRequest = received->contains("\r\n\r\n");
      received->append(socket->readAll());
      if (hadRequest || !received->contains("\r\n\r\n")) return;
      requests_.append(received->left(received->indexOf("\r\n\r\n") + 4));
      send(socket, reply);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void LoopbackServer::send(QTcpSocket* socket, const Reply& reply) {
  auto finish = [this, reply](QTcpSocket* s) {
    if (reply.floodTo > 0) {
      flood(s, reply.floodTo - reply.bytes.size());
    } else if (reply.resetAfter) {
      resetOnceTaken(s);
    } else if (reply.closeAfter) {
      s->disconnectFromHost();
    } else {
      held_.append(s);
    }
  };
  if (reply.trickleChunk <= 0) {
    socket->write(reply.bytes);
    finish(socket);
    return;
  }
  // Trickle: one piece per tick until everything has gone out.
  QPointer<QTcpSocket> guarded(socket);
  auto offset = std::make_shared<qsizetype>(0);
  auto* timer = new QTimer(socket);
  timer->setInterval(reply.trickleIntervalMs);
  connect(timer, &QTimer::timeout, this, [guarded, timer, offset, reply, finish] {
    if (!guarded) return;
    guarded->write(reply.bytes.mid(*offset, reply.trickleChunk));
    *offset += reply.trickleChunk;
    if (*offset >= reply.bytes.size()) {
      timer->stop();
      finish(guarded);
    }
  });
  timer->start();
}

void LoopbackServer::flood(QTcpSocket* socket, qint64 remaining) {
  if (remaining <= 0 || socket->state() != QAbstractSocket::ConnectedState) {
    socket->disconnectFromHost();
    return;
  }
  // Keep about a megabyte in flight; write more as it drains.
  const qint64 piece = qMin<qint64>(remaining, 1 << 20);
  socket->write(QByteArray(piece, 'x'));
  QPointer<QTcpSocket> guarded(socket);
  auto left = std::make_shared<qint64>(remaining - piece);
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(socket, &QTcpSocket::bytesWritten, this, [this, guarded, left, connection] {
    if (!guarded) return;
    if (guarded->bytesToWrite() > 0) return;
    disconnect(*connection);
    flood(guarded, *left);
  });
}

int LoopbackServer::openConnections() const {
  int open = 0;
  for (const QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
    if (socket->state() != QAbstractSocket::UnconnectedState) ++open;
  return open;
}

void LoopbackServer::closeHeld() {
  for (const QPointer<QTcpSocket>& socket : std::exchange(held_, {}))
    if (socket) socket->disconnectFromHost();
}

bool LoopbackServer::waitForRequests(int count, int timeoutMs) {
  return waitUntil([&] { return requests_.size() >= count; }, timeoutMs);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

quint16 closedLoopbackPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace netskim::test
