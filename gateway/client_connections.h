#pragma once
// The client connections a loopback server serves, bounded in number. Past the bound, a new
// connection takes the place of one that has moved no byte for a while and waits for no answer
// (the one idle longest); when there is none, the server stops taking connections in, and the
// rest wait in the system's listen queue until a connection ends or one has been idle long
// enough. So a local process that opens connections and sends nothing cannot take the
// descriptors the server needs, and a connection waiting for its answer is never dropped for a
// newer one: a burst of searches larger than the bound is served in turn.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace netskim::gateway {

class ClientConnections : public QObject {
 public:
  // What a client's socket takes in ahead of being read: a client that sends faster than the
  // server reads waits in the system's buffers instead of filling the server's memory.
  static constexpr qint64 kReadBuffer = 64 * 1024;
  // How long a connection that waits for no answer must have moved no byte before a new one
  // may take its place: far longer than a client takes to send its request.
  static constexpr int kDisplaceableAfterMs = 1000;
  // The system's queue of connections not taken in yet: a burst of clients waits there.
  static constexpr int kListenQueue = 1024;

  explicit ClientConnections(int max);

  void setMax(int max) { max_ = max; }
  // Takes in the connections `server` gets, from now on, while there is room, each counted in
  // until it is destroyed, its read buffer bounded to kReadBuffer, and handed to `serve`.
  // Call before the server listens.
  void acceptFrom(QTcpServer& server, std::function<void(QTcpSocket*)> serve);
  // Whether `socket` waits for the server's own answer, and so is not idle meanwhile.
  void setWaiting(QTcpSocket* socket, bool waiting);
  int count() const { return static_cast<int>(connections_.size()); }

 private:
  struct Connection {
    qint64 lastMovedMs = 0;  // when a byte last moved
    quint64 lastMove = 0;    // the same, in the order of moves: what is idle longest
    bool waiting = false;
  };
  void accept();
  // Whether one more connection may come in, once the idlest displaceable one is closed.
  bool makeRoom();
  void add(QTcpSocket* socket);
  void moved(Connection& connection);

  QHash<QTcpSocket*, Connection> connections_;
  QElapsedTimer clock_;
  quint64 moves_ = 0;
  QTcpServer* server_ = nullptr;
  std::function<void(QTcpSocket*)> serve_;
  // Looks again for room while connections wait to come in.
  QTimer retry_;
  bool full_ = false;
  int max_;
};

// Drops a connection at once with a reset, so that what it had not read yet is let go of
// by the system too.
void resetConnection(QTcpSocket* socket);

}  // namespace netskim::gateway
