#pragma once

#include "net/http_request.h"
#include "net/page_encoding.h"
#include "net/proxy_route.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslSocket>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace netskim {

// What an exchange tells the one who runs it. Wired once, when the exchange is made.
class ExchangeListener {
 public:
  virtual ~ExchangeListener() = default;
  // "Connected", "Requesting Data", "Request Completed", "Downloading Data".
  virtual void exchangeActivity(const QString& text) = 0;
  // The server closed the connection; the body has had its header block cut off. It is
  // handed over with the encoding its fields are read by: the exchange keeps nothing of it.
  virtual void exchangeResponse(std::string body, const PageEncoding& encoding) = 0;
  // The socket reported an error; nothing is handed over. The socket is closed once this
  // returns.
  virtual void exchangeFailed(int number, const QString& description) = 0;
};

// How one socket frames its request and what it reports.
struct ExchangeFraming {
  HeaderStyle headers = HeaderStyle::Search;
  // Whether "Connected" is reported when the socket connects.
  bool reportsConnected = true;
  // Whether a server that closes without sending anything has answered with an empty page
  // (handed over as such) rather than failed.
  bool nothingIsAnAnswer = false;
};

// The path and query of a request, built when the socket is connected (to the proxy when
// `viaProxy`), from what the asker holds then.
using RequestPath = std::function<std::string(bool viaProxy)>;

// The site an exchange asks.
struct ExchangeTarget {
  std::string host;          // where a direct connection goes
  std::uint16_t port = 80;
  std::string hostLine;      // how the request names the site: its host line, the absolute form
  bool secure = false;       // over TLS: directly, or through a CONNECT tunnel of the proxy

  // A plain site named by its host alone.
  static ExchangeTarget site(const std::string& host, std::uint16_t port) {
    return {host, port, host, false};
  }
  // "host:port", as a tunnel is asked for.
  std::string authority() const { return host + ":" + std::to_string(port); }
};

// One HTTP/1.1 GET on a socket of its own: connect (to the site or to the proxy), send the
// request when connected, collect every byte until the server closes, then hand the body
// over. A response that the proxy made itself to say that it failed (its Proxy-Status names an
// error) is no page of the site: it is reported as a failure and nothing is handed over. Each
// exchange has its own response buffer and headers-stripped flag, so exchanges of different tabs
// that overlap in time never mix. A body sent in chunks is put together before it is handed over.
//
// A secure site is reached over TLS, its certificate checked against the system's store
// (or the certificates given, for tests); through the proxy, a CONNECT tunnel is asked for
// first and the request inside it is the direct one.
class HttpExchange : public QObject {
 public:
  static constexpr qint64 kDefaultResponseCap = 64 * 1024 * 1024;

  // `socketName` names the exchange and its socket ("NetSock", "DownSock", ...).
  HttpExchange(const char* socketName, ExchangeFraming framing, ExchangeListener& listener,
               QObject* parent = nullptr);
  ~HttpExchange() override;

  void setResponseCap(qint64 bytes) { cap_ = bytes; }
  // Room for the next response: a string its owner no longer needs (the page shown last),
  // whose memory the buffer takes over while no exchange runs, so that a page as long as the
  // last one arrives with no new memory and no growing copies. Its text is dropped.
  void reuseStorage(std::string spent);
  // The certificates that secure sites are checked against; none: the system's store. Given
  // before the first start, which makes the socket.
  void setTrustedCertificates(const QList<QSslCertificate>& certificates);

  // Closes the socket whatever its state, empties the buffer and connects anew: to the
  // site for a direct connection, otherwise to the proxy. `request` is asked for its path
  // once the connection can take the request.
  void start(const ProxyRoute& route, const ExchangeTarget& target, RequestPath request);
  // Closes the socket from our side; nothing that had arrived is handed over.
  void close();

  // The state code 0 to 9 for the status bar.
  int stateCode() const;
  // What has arrived of the response (of its body alone once its header block has ended);
  // empty again once the body has been handed over.
  const std::string& responseBuffer() const { return buffer_; }
  // The header block of the response handed over last (status line included), for what a
  // program's own gateway tells beside the page; empty from the next start.
  const std::string& responseHead() const { return head_; }

 private:
  // What the exchange is waiting for.
  enum class Phase { Tunnel, Handshake, Response };

  void onConnected();
  void sendRequest();
  void readTunnelAnswer();
  void onBytesWritten();
  void onReadyRead();
  // Cuts the header block off the buffer once it has ended (see headCut_).
  void cutEndedHead();
  void onDisconnected();
  void onError(QAbstractSocket::SocketError error);
  void fail(int number, const QString& description);
  // Counts the starts, so that a failure told later belongs to the start that made it.
  std::uint64_t starts_ = 0;
  // The socket, made at the first start: the first TLS socket of a run loads the TLS
  // library, which takes a good part of a start-up that needs no socket yet.
  QSslSocket& socket();

  std::unique_ptr<QSslSocket> socket_;
  QList<QSslCertificate> trustedCertificates_;
  ExchangeFraming framing_;
  ExchangeListener& listener_;
  qint64 cap_ = kDefaultResponseCap;
  ExchangeTarget target_;
  RequestPath request_;
  bool viaProxy_ = false;
  // The proxy as its failures name it, "host:port"; empty for a direct exchange.
  QString proxy_;
  // Who the proxy's own failures are told as, when it is the program's own gateway.
  QString answersFor_;
  std::uint16_t proxyPort_ = 0;
  Phase phase_ = Phase::Response;
  std::string tunnelAnswer_;
  std::string buffer_;
  std::string head_;
  // A response with a status line has its header block cut off as soon as its empty line has
  // arrived, while the body is still short, so that nothing moves the whole body once the
  // server closes. Until then `headChecked_` bytes of the buffer held no end of it.
  enum class HeadCut { Waiting, Cut, AtTheEnd };
  HeadCut headCut_ = HeadCut::Waiting;
  std::size_t headChecked_ = 0;
  std::string arrivedHead_;
  std::size_t headBytes_ = 0;
  bool headersStripped_ = false;
  // True from a start until the response is handed over, an error is reported or we close.
  bool running_ = false;
  // True while an error is being reported to the user.
  bool reportingError_ = false;
};

}  // namespace netskim
