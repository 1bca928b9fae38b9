#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <deque>
#include <functional>

class QTcpSocket;

namespace netskim::test {

// How the server answers one connection.
struct Reply {
  // What to send once the request's empty line has arrived.
  QByteArray bytes;
  // Close the connection after the bytes have been sent; otherwise hold it open.
  bool closeAfter = true;
  // Close as soon as the connection is accepted, reading and sending nothing.
  bool closeAtOnce = false;
  // Reset the connection (RST, not FIN) once the client's system has taken all the bytes.
  bool resetAfter = false;
  // Send the bytes in pieces of this size, one every trickleIntervalMs (0: all at once).
  int trickleChunk = 0;
  int trickleIntervalMs = 5;
  // After the bytes, keep sending filler until this many bytes in all have gone out or the
  // client closes (a server that sends far too much).
  qint64 floodTo = 0;

  // A page: "200 OK" with the HTML `body`, then the close.
  static Reply ok(const QByteArray& body);
  // `bytes` as they stand, then the close.
  static Reply raw(const QByteArray& bytes);
  // `bytes` as they stand, the connection then held open until closeHeld().
  static Reply held(const QByteArray& bytes);
};

// A QTcpServer on 127.0.0.1 that records the exact bytes of each request (up to and with
// its empty line) and answers with scripted bytes, including misbehaviour.
class LoopbackServer : public QObject {
 public:
  LoopbackServer();
  ~LoopbackServer() override;

  quint16 port() const { return server_.serverPort(); }
  // The reply for the next connections, in order; when none is queued, `defaultReply`.
  void queue(Reply reply) { queued_.push_back(std::move(reply)); }
  Reply defaultReply = Reply::ok("<html></html>");

  const QList<QByteArray>& requests() const { return requests_; }
  // Closes the connections whose replies were told to stay open.
  void closeHeld();
  int connections() const { return connections_; }
  // The accepted connections still open on the server's side. Before the server closes one
  // itself, it reaching 0 says the client has closed its own.
  int openConnections() const;
  // Runs the event loop until `count` requests have arrived or the time is up.
  bool waitForRequests(int count, int timeoutMs = 5000);

 private:
  void accept();
  void send(QTcpSocket* socket, const Reply& reply);
  void flood(QTcpSocket* socket, qint64 remaining);

  QTcpServer server_;
  std::deque<Reply> queued_;
  QList<QByteArray> requests_;
  QList<QPointer<QTcpSocket>> held_;
  int connections_ = 0;
};

// Runs the event loop until `condition` holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// A loopback port that nothing listens on (one a server had a moment ago).
quint16 closedLoopbackPort();

}  // namespace netskim::test
