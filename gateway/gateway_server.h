#pragma once
// The gateway's loopback proxy: each connection brings one request. Requests for the search
// sites the tabs ask are answered from the instance; other plain requests are passed on to
// their own server, and CONNECT opens a tunnel to port 443 (the page check's https).

#include <QObject>
#include <QString>
#include <QTcpServer>

#include "gateway/client_connections.h"
#include "gateway/fetcher.h"
#include "gateway/gateway_sites.h"
#include "gateway/relay.h"

namespace netskim::gateway {

// How many client connections are served, and how long an answer may wait to be read.
struct ConnectionLimits {
  int maxConnections = 256;       // more wait to be taken in (see ClientConnections)
  int unreadTimeoutMs = 30'000;   // an answer of the gateway's own not read by then is dropped
};

class GatewayServer : public QObject {
 public:
  // A request head longer than this is refused with "431".
  static constexpr qsizetype kMaxRequestHead = 16 * 1024;
  // A connection that sends no complete request for this long is dropped.
  static constexpr int kIdleTimeoutMs = 30'000;
  // Bytes after the head of a request the gateway answers itself (a body it has no use for)
  // are read and let go of up to this many; a client that sends more is dropped.
  static constexpr qint64 kMaxIgnoredBody = 64 * 1024;

  // `instanceLimits` bound each answer of the instance, `relayLimits` what is passed on; its
  // `reachable` also says where the gateway's own requests (the instance, pictures) may go.
  GatewayServer(QUrl instance, sites::SiteHosts hosts, RelayLimits relayLimits,
                FetchLimits instanceLimits = {}, QObject* parent = nullptr);

  // Listens on 127.0.0.1 only; port 0 picks a free port.
  bool listen(quint16 port);
  quint16 port() const { return server_.serverPort(); }
  QString errorString() const { return server_.errorString(); }

  // Every request line and its outcome on stderr, besides the faults, which are always told.
  void setLogging(bool on) { logging_ = on; }
  // Whether requests for other hosts and CONNECT tunnels are passed on (the standalone
  // gateway's page check); when not, they are refused with 403. On unless told.
  void setPassesOn(bool passesOn) { passesOn_ = passesOn; }
  // The gateway's own requests (the instance, the pictures) through the HTTP proxy `route`
  // names while it says so, straight otherwise.
  void useRoute(const ProxyRoute& route) { fetcher_.useRoute(route); }

  // The instances asked in order, the first that answers giving the page (ResultPager).
  void setInstances(std::vector<QUrl> instances) { sites_.pager().setInstances(instances); }
  void setSearchOptions(SearchOptions options) { sites_.pager().setOptions(std::move(options)); }
  void setClock(InstanceList::Clock clock) { sites_.pager().setClock(std::move(clock)); }
  void onInstanceAnswered(ResultPager::Answered answered) {
    sites_.pager().onAnswered(std::move(answered));
  }

  void setConnectionLimits(const ConnectionLimits& limits);
  // The client connections open now, those passed on included.
  int openConnections() const { return connections_.count(); }

  // The bytes of the instance's results and the pictures kept now.
  std::size_t bytesKept() const { return sites_.bytesKept(); }

 private:
  void log(const QString& line) const;
  void serve(class QTcpSocket* socket);
  // Lets go of what `socket` sends after the head (`already` bytes came with it) while the
  // gateway answers, and drops the connection past kMaxIgnoredBody.
  void ignoreBody(QTcpSocket* socket, qint64 already) const;
  // Writes the gateway's own `response` and closes; one not read in time is dropped.
  void answerAndClose(QTcpSocket* socket, const QByteArray& response) const;

  QTcpServer server_;
  Fetcher fetcher_;
  GatewaySites sites_;
  RelayLimits relayLimits_;
  ConnectionLimits connectionLimits_;
  ClientConnections connections_{connectionLimits_.maxConnections};
  bool logging_ = false;
  bool passesOn_ = true;
};

}  // namespace netskim::gateway
