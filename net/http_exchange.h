#pragma once

#include "net/http_request.h"
#include "settings/proxy_settings.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <cstdint>
#include <functional>
#include <string>

namespace netskim {

// One HTTP/1.1 GET on a socket of its own: connect (to the site or to the proxy), send the
// request when connected, collect every byte until the server closes, then hand the body
// over. Each exchange has its own response buffer and headers-stripped flag, so exchanges
// of different tabs that overlap in time never mix.
class HttpExchange : public QObject {
 public:
  static constexpr qint64 kDefaultResponseCap = 64 * 1024 * 1024;

  struct Hooks {
    // The path and query of the request, asked for when the socket is connected.
    std::function<std::string()> pathAndQuery;
    // Panel 2 texts: "Connected", "Requesting Data", "Request Completed", "Downloading Data".
    std::function<void(const QString&)> activity;
    // The server closed the connection; the body has had its header block cut off.
    std::function<void(const std::string& body)> response;
    // The socket reported an error; the exchange is over and nothing is handed over.
    std::function<void(int number, const QString& description)> failure;
  };

  HttpExchange(HeaderStyle style, bool reportsConnected, QObject* parent = nullptr);
  ~HttpExchange() override;

  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  void setResponseCap(qint64 bytes) { cap_ = bytes; }

  // Closes the socket whatever its state, empties the buffer and connects anew: to
  // siteHost:sitePort for a direct connection, otherwise to the proxy.
  void start(const ProxySettings& proxy, const std::string& siteHost, uint16_t sitePort);
  // Closes the socket from our side; nothing that had arrived is handed over.
  void close();

  // The state code 0 to 9 for the status bar.
  int stateCode() const;
  const std::string& responseBuffer() const { return buffer_; }

 private:
  void onConnected();
  void onBytesWritten();
  void onReadyRead();
  void onDisconnected();
  void onError(QAbstractSocket::SocketError error);
  void fail(int number, const QString& description);

  QTcpSocket socket_;
  HeaderStyle style_;
  bool reportsConnected_;
  Hooks hooks_;
  qint64 cap_ = kDefaultResponseCap;
  std::string host_;
  bool viaProxy_ = false;
  std::string buffer_;
  bool headersStripped_ = false;
  // True from a start until the response is handed over, an error is reported or we close.
  bool running_ = false;
  // True while an error is being reported to the user.
  bool reportingError_ = false;
};

}  // namespace netskim
