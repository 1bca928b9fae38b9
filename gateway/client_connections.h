#pragma once
// The client connections the gateway serves, bounded in number: one connection more than
// allowed closes the one idle longest (no byte moved either way for the longest time), sparing
// those that wait for the gateway's own answer while there are others. So a local process
// that opens connections and sends nothing cannot take the descriptors the gateway needs.

#include <QHash>
#include <QObject>

class QTcpSocket;

namespace netskim::gateway {

class ClientConnections : public QObject {
 public:
  // What a client's socket takes in ahead of being read: a client that sends faster than the
  // server reads waits in the system's buffers instead of filling the server's memory.
  static constexpr qint64 kReadBuffer = 64 * 1024;

  explicit ClientConnections(int max) : max_(max) {}

  void setMax(int max) { max_ = max; }
  // Counts `socket` in until it is destroyed, its read buffer bounded to kReadBuffer; when
  // there are more than allowed, closes the connection idle longest (never `socket` itself).
  void add(QTcpSocket* socket);
  // Whether `socket` waits for the gateway's own answer, and so is not idle meanwhile.
  void setWaiting(QTcpSocket* socket, bool waiting);
  int count() const { return static_cast<int>(connections_.size()); }

 private:
  struct Connection {
    quint64 lastMoved = 0;  // when a byte last moved, in the order of moves
    bool waiting = false;
  };
  void moved(QTcpSocket* socket);
  void closeIdlest(const QTcpSocket* spared);

  QHash<QTcpSocket*, Connection> connections_;
  quint64 moves_ = 0;
  int max_;
};

// Drops a connection at once with a reset, so that what it had not read yet is let go of
// by the system too.
void resetConnection(QTcpSocket* socket);

}  // namespace netskim::gateway
