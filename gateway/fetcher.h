#pragma once
// The gateway's own HTTP and HTTPS requests: the instance's answers and the pictures the
// gallery shows. Each request is bounded in time and size, goes only to addresses the
// gateway may reach (redirects too), and carries no cookie. It goes straight to its server, or
// through the user's own HTTP proxy when told (live search behind a company proxy), never
// through a system proxy.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "gateway/address_policy.h"
#include "gateway/gateway_fault.h"
#include "gateway/http_managers.h"
#include "net/proxy_route.h"
#include "net/proxy_status.h"

namespace netskim::gateway {

struct Fetched {
  // What kept a complete answer from coming.
  enum class Failure {
    None,
    NotAllowed,         // an address the gateway may not reach (redirects too)
    NoSuchHost,         // the name leads to no address
    ConnectionRefused,  // nothing listens there
    TimedOut,           // no byte for the time allowed, or no whole answer
    TooLarge,           // more than the cap
    BrokeOff,           // the answer ended before it was complete
    Other,
  };

  int status = 0;           // the HTTP status, 0 when no answer came
  QByteArray body;          // what came, up to the cap
  QByteArray contentType;   // the Content-Type header
  QByteArray proxyStatus;   // the Proxy-Status header: a proxy's word on its own failure
  QString error;            // empty when a complete answer came
  Failure failure = Failure::None;  // set whenever `error` is
  bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
  // The server answered, with a status that is not a success.
  bool refused() const { return status != 0 && (status < 200 || status >= 300); }
  // What a proxy names such a failure, and its status (the details are the caller's to say):
  // "dns_error", "connection_refused", "http_response_timeout" (504), ... For a complete
  // answer whose status is no success, "destination_unavailable" with the status received.
  GatewayFault fault() const;
};

// The proxy's own word on its failure, when the answer came from the user's proxy and its
// Proxy-Status names an error (RFC 9209): then it is no answer of the server's.
std::optional<ProxyFailure> proxyFailureOf(const Fetched& fetched);

struct FetchLimits {
  qint64 maxBytes = 8 * 1024 * 1024;
  int timeoutMs = 15000;  // without a byte for this long the request is given up
  // The whole answer, its redirects too, by this long after it was asked, however its bytes
  // come: a server that sends one now and then holds a connection no longer.
  int deadlineMs = 25000;
};

// A request under way, for whoever asked it: abort() gives it up, closing its connection,
// and its `done` is not called. Copies stand for the same request; abort() does nothing once
// the request has finished, nor on an empty Fetching.
class Fetching {
 public:
  struct Call;
  Fetching() = default;
  explicit Fetching(const std::shared_ptr<Call>& call) : call_(call) {}
  void abort();

 private:
  std::weak_ptr<Call> call_;
};

class Fetcher : public QObject {
 public:
  // Redirects followed, each to an http or https address (never from https to http).
  static constexpr int kMaxRedirects = 5;

  // `reachable`: where requests may go beyond public addresses.
  explicit Fetcher(AddressPolicy reachable = {}, QObject* parent = nullptr);

  void setReachable(const AddressPolicy& reachable) { reachable_ = reachable; }
  const AddressPolicy& reachable() const { return reachable_; }
  // Through the HTTP proxy `route` names while it says so, straight otherwise; the requests
  // asked from then on go that way. Through a proxy a host's name is looked up by the proxy,
  // so only an address, or "localhost", is held to the policy.
  void useRoute(const ProxyRoute& route);
  // The proxy the requests go through, "host:port"; empty when they go straight.
  const QString& proxy() const { return proxy_; }

  // Asks for `url`; `done` is called once, on this thread's event loop. An answer over the cap
  // is cut off and reported as an error; so is one that stalls longer than the time allowed,
  // one not complete by the deadline, one cut short (the server closing before the length it
  // gave, or before the last chunk), and one from an address that may not be reached, which
  // is not asked at all. No request waits for a connection behind others.
  Fetching get(const QUrl& url, const FetchLimits& limits, std::function<void(Fetched)> done);

 private:
  using Call = Fetching::Call;
  // Asks `url` at the first of `addresses` (those its host leads to), the next ones when a
  // connection cannot be made; with no addresses, through the proxy by the host's name.
  void ask(const QUrl& url, QList<QHostAddress> addresses, int redirectsLeft,
           const std::shared_ptr<Call>& call);
  void fetch(const QUrl& url, int redirectsLeft, const std::shared_ptr<Call>& call);

  HttpManagers network_;
  AddressPolicy reachable_;
  bool viaProxy_ = false;
  QString proxy_;
};

}  // namespace netskim::gateway
