#pragma once
// The loopback server that plays the demo sites. It answers like an HTTP proxy (absolute request
// targets) and like the sites themselves (origin-form targets with a Host header): it reads one
// request head, answers from the site table and closes the connection. Everything runs on the
// event loop of the calling thread.

#include <QObject>
#include <QString>
#include <QTcpServer>

#include "gateway/client_connections.h"
#include "tools/demo-sites/site_table.h"

namespace netskim::demo {

class DemoServer : public QObject {
  Q_OBJECT

 public:
  // A request head longer than this is refused with "431".
  static constexpr qsizetype kMaxRequestHead = 16 * 1024;
  // A connection that sends no complete request for this long is dropped.
  static constexpr int kIdleTimeoutMs = 30'000;
  // Connections served at once: more wait to be taken in, or take the place of one idle for a
  // while, as at the gateway, so that silent clients cannot keep a real one out.
  static constexpr int kMaxConnections = 256;

  explicit DemoServer(SiteTable sites, QObject* parent = nullptr);

  // Listens on 127.0.0.1; port 0 picks a free port.
  bool listen(quint16 port);
  quint16 port() const;
  QString errorString() const;

  // Writes "host target -> status" for every answered request to stderr.
  void setLogging(bool on);
  // At most `max` connections, and never more than the descriptors left to the process when
  // it listens allow: a full descriptor table would fail every accept, and Qt would try again
  // at once, for ever.
  void setMaxConnections(int max) { maxConnections_ = max; }
  // The client connections open now.
  int openConnections() const { return connections_.count(); }

 private:

  QTcpServer server_;
  SiteTable sites_;
  bool logging_ = false;
  int maxConnections_ = kMaxConnections;
  gateway::ClientConnections connections_{kMaxConnections};
};

}  // namespace netskim::demo
