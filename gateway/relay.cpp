#include "gateway/relay.h"

#include "gateway/address_policy.h"
#include "gateway/client_connections.h"
#include "gateway/gateway_fault.h"
#include "site-layouts/http_message.h"

#include <QList>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <string_view>
#include <utility>

namespace netskim::gateway {
namespace {

// Reading from one side pauses while the other still has this much to write, and each socket
// holds no more than kReadBuffer unread, so that a fast sender waits in the system's buffers
// instead of filling the gateway's memory.
constexpr qint64 kHighWater = 1024 * 1024;
constexpr qint64 kReadBuffer = 256 * 1024;
constexpr qint64 kPiece = 64 * 1024;
// What of an outside request line goes into the log.
constexpr qsizetype kLoggedLine = 300;

constexpr QByteArrayView kEstablished = "HTTP/1.1 200 Connection established\r\n\r\n";

bool isTokenChar(char c) {
  const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return alnum || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(const QByteArray& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "HTTP/1.1" and the like.
bool isHttpVersion(const QByteArray& text) {
  return text.size() == 8 && text.startsWith("HTTP/") && isDigit(text[5]) && text[6] == '.' &&
         isDigit(text[7]);
}

// Decimal digits only, 1 to 65535.
std::optional<quint16> portNumber(const QByteArray& text) {
  if (text.isEmpty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), isDigit))
    return {};
  const int value = text.toInt();
  if (value < 1 || value > 65535) return {};
  return static_cast<quint16>(value);
}

struct Authority {
  QString host;  // lower case, without brackets
  std::optional<QByteArray> port;  // the text after the colon, when there is one
};

// "host", "host:port", "[v6]" or "[v6]:port". Nothing when the host is empty or holds anything
// but the letters, digits and marks of a host name or an address.
std::optional<Authority> splitAuthority(const QByteArray& authority) {
  QByteArray host = authority;
  std::optional<QByteArray> port;
  bool ipv6 = false;
  if (authority.startsWith('[')) {
    const qsizetype close = authority.indexOf(']');
    if (close < 0) return {};
    host = authority.mid(1, close - 1);
    const QByteArray after = authority.mid(close + 1);
    if (!after.isEmpty()) {
      if (!after.startsWith(':')) return {};
      port = after.mid(1);
    }
    ipv6 = true;
  } else if (const qsizetype colon = authority.indexOf(':'); colon >= 0) {
    host = authority.left(colon);
    port = authority.mid(colon + 1);
  }
  const auto hostChar = [ipv6](char c) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c);
    return alnum || c == '.' || (ipv6 ? c == ':' : (c == '-' || c == '_'));
  };
  if (host.isEmpty() || !std::all_of(host.begin(), host.end(), hostChar)) return {};
  return Authority{QString::fromLatin1(host).toLower(), std::move(port)};
}

QByteArray bytes(std::string_view text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Headers for this hop only, which the gateway does not pass on.
bool isHopHeader(const QByteArray& lowerName) {
  return lowerName == "connection" || lowerName == "keep-alive" ||
         lowerName == "proxy-connection" || lowerName == "proxy-authorization";
}

// Outside text as it may go into the log: printable ASCII, bounded.
QString printable(const QByteArray& text) {
  QString out;
  for (const char c : text.left(kLoggedLine)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte >= 0x20 && byte < 0x7f ? QChar::fromLatin1(c) : QChar(u'?');
  }
  return out;
}

// "GET http://host/path" of the head's request line, for the log.
QString requestSummary(const QByteArray& head) {
  QByteArray line = head;
  if (const qsizetype end = line.indexOf('\n'); end >= 0) line.truncate(end);
  if (line.endsWith('\r')) line.chop(1);
  if (const qsizetype space = line.lastIndexOf(' ');
      space > 0 && line.mid(space + 1).startsWith("HTTP/")) {
    line.truncate(space);
  }
  return printable(line);
}

// One relay: the client's socket and, once reached, the server's, each passing on what the
// other sends, bounded in size and idle time. When the server cannot answer, the gateway answers
// the client itself. It has no parent, so that it outlives whatever read the head, and deletes
// itself, and with it both sockets, once both ends are closed.
class Relay : public QObject {
 public:
  enum class Kind { Plain, Tunnel };

  Relay(Kind kind, QTcpSocket* client, const RelayLimits& limits,
        std::function<void(const QString&)> log, QString logStart);

  // Connects to the server, at an address the limits let it reach; once it is reached,
  // `first` goes to it before what the client sends.
  void reach(const QString& host, quint16 port, QByteArray first);
  // Answers the client with the gateway's own word on its failure (`status`, the Proxy-Status
  // `error` type and `text`), unless the client has had bytes already, and closes it.
  void answer(int status, const char* error, const QString& text);

 private:
  void connectToNextAddress();
  void serverReached();
  void serverGone();
  void clientGone();
  void clientReadable();
  // Moves what `from` holds to `to`, pausing while `to` has much to write unless `all`.
  void pass(QTcpSocket* from, QTcpSocket* to, bool all = false);
  // Writes `bytes` to the client, which must then read on within the idle time.
  void sendToClient(const QByteArray& bytes);
  void idleTimedOut();
  void closeClient();
  void dropServer();
  void finish();
  QString serverName() const { return QStringLiteral("%1 port %2").arg(host_).arg(port_); }
  QString statusForLog() const;

  const Kind kind_;
  QTcpSocket* const client_;
  QTcpSocket* server_ = nullptr;
  const RelayLimits limits_;
  const std::function<void(const QString&)> log_;
  const QString logStart_;
  QString host_;
  quint16 port_ = 0;
  QList<QHostAddress> addresses_;  // those of host_ not tried yet
  QByteArray first_;
  QTimer connectTimer_;
  QTimer idleTimer_;
  QTimer unreadTimer_;  // runs while the client has bytes it does not read
  qint64 relayed_ = 0;     // bytes from the server that went to the client
  QByteArray answerStart_;  // the start of the server's answer, for its status
  QByteArray ownStatus_;    // the status of what the gateway said itself
  bool clientSent_ = false;  // the client has had bytes, its own or the server's
  bool serverUp_ = false;
  bool serverGone_ = false;
  bool clientGone_ = false;
  bool done_ = false;
};

Relay::Relay(Kind kind, QTcpSocket* client, const RelayLimits& limits,
             std::function<void(const QString&)> log, QString logStart)
    : kind_(kind),
      client_(client),
      limits_(limits),
      log_(std::move(log)),
      logStart_(std::move(logStart)) {
  client_->setParent(this);
  client_->setReadBufferSize(kReadBuffer);
  connect(client_, &QTcpSocket::readyRead, this, &Relay::clientReadable);
  connect(client_, &QTcpSocket::bytesWritten, this, [this] {
    idleTimer_.start();
    if (client_->bytesToWrite() > 0) {
      unreadTimer_.start();
    } else {
      unreadTimer_.stop();
    }
    if (server_ != nullptr) pass(server_, client_);
  });
  connect(client_, &QTcpSocket::disconnected, this, &Relay::clientGone);
  connect(client_, &QTcpSocket::errorOccurred, this, [this] {
    if (client_->state() == QAbstractSocket::UnconnectedState) clientGone();
  });
  connectTimer_.setSingleShot(true);
  connect(&connectTimer_, &QTimer::timeout, this, [this] {
    answer(502, "connection_timeout",
           QStringLiteral("The gateway could not reach %1: no connection within %2 ms.")
               .arg(serverName())
               .arg(limits_.connectTimeoutMs));
  });
  idleTimer_.setSingleShot(true);
  idleTimer_.setInterval(limits_.idleTimeoutMs);
  connect(&idleTimer_, &QTimer::timeout, this, &Relay::idleTimedOut);
  unreadTimer_.setSingleShot(true);
  unreadTimer_.setInterval(limits_.idleTimeoutMs);
  connect(&unreadTimer_, &QTimer::timeout, this, [this] {
    resetConnection(client_);  // what it did not read goes with it
    finish();
  });
  // The client may have gone while its head was read.
  if (client_->state() != QAbstractSocket::ConnectedState) {
    QTimer::singleShot(0, this, &Relay::clientGone);
  }
}

void Relay::reach(const QString& host, quint16 port, QByteArray first) {
  host_ = host;
  port_ = port;
  first_ = std::move(first);
  connectTimer_.start(limits_.connectTimeoutMs);
  reachableAddresses(host_, port_, limits_.reachable, this, [this](const Reachable& reachable) {
    if (done_) return;
    if (reachable.refused) {
      answer(403, "destination_ip_prohibited",
             QStringLiteral("The gateway refused: %1.").arg(reachable.why));
    } else if (reachable.addresses.isEmpty()) {
      answer(502, "dns_error",
             QStringLiteral("The gateway could not reach %1: %2.")
                 .arg(serverName(), reachable.why));
    } else {
      addresses_ = reachable.addresses;
      connectToNextAddress();
    }
  });
}

void Relay::connectToNextAddress() {
  if (server_ != nullptr) {
    disconnect(server_, nullptr, this, nullptr);
    server_->abort();
    server_->deleteLater();
  }
  server_ = new QTcpSocket(this);
  server_->setProxy(QNetworkProxy::NoProxy);
  server_->setReadBufferSize(kReadBuffer);
  connect(server_, &QTcpSocket::connected, this, &Relay::serverReached);
  connect(server_, &QTcpSocket::readyRead, this, [this] {
    idleTimer_.start();
    pass(server_, client_);
  });
  connect(server_, &QTcpSocket::bytesWritten, this, [this] {
    idleTimer_.start();
    pass(client_, server_);
  });
  connect(server_, &QTcpSocket::disconnected, this, &Relay::serverGone);
  connect(server_, &QTcpSocket::errorOccurred, this, [this] {
    if (server_->state() == QAbstractSocket::UnconnectedState) serverGone();
  });
  // The very address that was checked, not the name again.
  server_->connectToHost(addresses_.takeFirst(), port_);
}

void Relay::serverReached() {
  connectTimer_.stop();
  serverUp_ = true;
  idleTimer_.start();
  server_->write(std::exchange(first_, {}));
  if (kind_ == Kind::Tunnel) {
    sendToClient(kEstablished.toByteArray());
    clientSent_ = true;
    ownStatus_ = "200";
  }
  pass(client_, server_);
}

void Relay::clientReadable() {
  idleTimer_.start();
  if (serverUp_ && !serverGone_) {
    pass(client_, server_);
  } else if (!ownStatus_.isEmpty() || serverGone_) {
    client_->readAll();  // nobody to pass it to
  }
  // While the server is being reached the bytes wait, no more than the read buffer holds.
}

void Relay::pass(QTcpSocket* from, QTcpSocket* to, bool all) {
  while (!done_ && from->bytesAvailable() > 0 && to->state() == QAbstractSocket::ConnectedState) {
    if (!all && to->bytesToWrite() >= kHighWater) return;  // on again at to's bytesWritten
    qint64 piece = kPiece;
    if (to == client_) {
      if (relayed_ >= limits_.maxResponseBytes) {
        // As much as the client may have: the rest is not sent, the server not heard further.
        dropServer();
        closeClient();
        return;
      }
      piece = std::min(piece, limits_.maxResponseBytes - relayed_);
    }
    const QByteArray bytes = from->read(piece);
    if (bytes.isEmpty()) return;
    if (to == client_) {
      if (answerStart_.size() < 16) answerStart_ += bytes.left(16 - answerStart_.size());
      relayed_ += bytes.size();
      clientSent_ = true;
      sendToClient(bytes);
    } else {
      to->write(bytes);
    }
  }
  if (!done_ && to == client_ && relayed_ >= limits_.maxResponseBytes && !serverGone_) {
    dropServer();
    closeClient();
  }
}

void Relay::sendToClient(const QByteArray& bytes) {
  client_->write(bytes);
  if (!unreadTimer_.isActive()) unreadTimer_.start();
}

void Relay::serverGone() {
  if (serverGone_ || done_) return;
  if (!serverUp_ && !clientGone_ && !addresses_.isEmpty()) {
    connectToNextAddress();  // the name's next address may answer
    return;
  }
  serverGone_ = true;
  connectTimer_.stop();
  if (clientGone_) {
    finish();
    return;
  }
  if (!serverUp_) {
    answer(502,
           server_->error() == QAbstractSocket::ConnectionRefusedError ? "connection_refused"
                                                                       : "destination_unavailable",
           QStringLiteral("The gateway could not reach %1: %2.")
               .arg(serverName(), server_->errorString()));
    return;
  }
  pass(server_, client_, true);
  if (done_) return;
  if (!clientSent_) {
    answer(502, "connection_terminated",
           QStringLiteral("%1 closed the connection without answering.").arg(serverName()));
    return;
  }
  closeClient();
}

void Relay::clientGone() {
  if (clientGone_ || done_) return;
  clientGone_ = true;
  // A tunnel's server still gets what the client sent before it closed; a plain request
  // without its client has nobody to answer.
  if (kind_ == Kind::Tunnel && serverUp_ && !serverGone_ &&
      server_->state() == QAbstractSocket::ConnectedState) {
    pass(client_, server_, true);
    server_->disconnectFromHost();
    if (server_->state() != QAbstractSocket::UnconnectedState) return;  // serverGone ends it
  }
  finish();
}

void Relay::idleTimedOut() {
  if (kind_ == Kind::Plain && !clientSent_ && !clientGone_) {
    answer(504, "http_response_timeout",
           QStringLiteral("%1 did not answer within %2 ms.")
               .arg(serverName())
               .arg(limits_.idleTimeoutMs));
    return;
  }
  finish();
}

void Relay::answer(int status, const char* error, const QString& text) {
  if (done_) return;
  dropServer();
  if (clientGone_) {
    finish();
    return;
  }
  if (!clientSent_) {
    ownStatus_ = QByteArray::number(status);
    sendToClient(gatewayFaultResponse({status, error, text.toStdString()}));
    clientSent_ = true;
  }
  idleTimer_.start();  // bounds the time the client takes to read the answer
  closeClient();
}

void Relay::closeClient() {
  if (client_->state() != QAbstractSocket::UnconnectedState) client_->disconnectFromHost();
  if (client_->state() == QAbstractSocket::UnconnectedState) clientGone();
}

void Relay::dropServer() {
  connectTimer_.stop();
  if (server_ == nullptr || serverGone_) return;
  serverGone_ = true;
  disconnect(server_, nullptr, this, nullptr);
  server_->abort();
}

void Relay::finish() {
  if (done_) return;
  done_ = true;
  connectTimer_.stop();
  idleTimer_.stop();
  unreadTimer_.stop();
  for (QTcpSocket* socket : {client_, server_}) {
    if (socket == nullptr) continue;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
  }
  if (log_) log_(logStart_ + QStringLiteral(" -> ") + statusForLog());
  deleteLater();
}

QString Relay::statusForLog() const {
  // "HTTP/1.1 200 OK"
  const QByteArray& start = answerStart_;
  if (start.size() >= 12 && start.startsWith("HTTP/") && start[8] == ' ' &&
      std::all_of(start.begin() + 9, start.begin() + 12, isDigit)) {
    return QString::fromLatin1(start.mid(9, 3));
  }
  return ownStatus_.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(ownStatus_);
}

}  // namespace

std::optional<OriginRequest> originFormRequest(const QByteArray& head) {
  const std::optional<sites::RequestHead> read = sites::readRequestHead(
      std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
  if (!read || !read->complete) return {};
  const QByteArray method = bytes(read->method);
  const QByteArray version = bytes(read->version);
  if (!isToken(method) || !isHttpVersion(version)) return {};
  const QByteArray target = bytes(read->target);
  if (!target.left(7).toLower().startsWith("http://")) return {};
  if (std::any_of(target.begin(), target.end(), isControl)) return {};

  QByteArray afterScheme = target.mid(7);
  if (const qsizetype fragment = afterScheme.indexOf('#'); fragment >= 0) {
    afterScheme.truncate(fragment);  // for the client only
  }
  qsizetype pathStart = afterScheme.size();
  for (const char mark : {'/', '?'}) {
    const qsizetype at = afterScheme.indexOf(mark);
    if (at >= 0) pathStart = std::min(pathStart, at);
  }
  const QByteArray authorityText = afterScheme.left(pathStart);
  QByteArray path = afterScheme.mid(pathStart);
  if (!path.startsWith('/')) path.prepend('/');

  std::optional<Authority> authority = splitAuthority(authorityText);
  if (!authority) return {};
  OriginRequest request;
  request.host = std::move(authority->host);
  if (authority->port) {
    const std::optional<quint16> port = portNumber(*authority->port);
    if (!port) return {};
    request.port = *port;
  }

  QByteArray fields;
  bool hasHost = false;
  for (const std::string_view headerLine : read->headerLines) {
    const QByteArray line = bytes(headerLine);
    const qsizetype colon = line.indexOf(':');
    // A folded line starts with a blank and so has no name.
    if (colon <= 0 || !isToken(line.left(colon))) return {};
    if (std::any_of(line.begin(), line.end(), [](char c) { return isControl(c) && c != '\t'; }))
      return {};
    const QByteArray name = line.left(colon).toLower();
    if (name == "host") hasHost = true;
    if (!isHopHeader(name)) fields += line + "\r\n";
  }
  request.head = method + ' ' + path + ' ' + version + "\r\n";
  if (!hasHost) request.head += "Host: " + authorityText + "\r\n";
  request.head += fields + "Connection: close\r\n\r\n";
  return request;
}

void relayPlainRequest(QTcpSocket* client, QByteArray head, QByteArray rest,
                       const RelayLimits& limits, std::function<void(const QString&)> log) {
  auto* relay = new Relay(Relay::Kind::Plain, client, limits, std::move(log), requestSummary(head));
  std::optional<OriginRequest> request = originFormRequest(head);
  if (!request) {
    relay->answer(400, "http_request_error",
                  QStringLiteral("The gateway passes on only requests for an absolute http:// "
                                 "address with well-formed header lines."));
    return;
  }
  relay->reach(request->host, request->port, request->head + rest);
}

void openTunnel(QTcpSocket* client, QByteArray authority, QByteArray rest,
                const RelayLimits& limits, std::function<void(const QString&)> log) {
  auto* relay = new Relay(Relay::Kind::Tunnel, client, limits, std::move(log),
                          QStringLiteral("CONNECT ") + printable(authority));
  const std::optional<Authority> parts = splitAuthority(authority);
  const std::optional<quint16> port =
      parts && parts->port ? portNumber(*parts->port) : std::optional<quint16>();
  if (!port || *port != limits.tunnelPort) {
    relay->answer(403, "http_request_denied",
                  QStringLiteral("The gateway tunnels only port %1.").arg(limits.tunnelPort));
    return;
  }
  relay->reach(parts->host, *port, std::move(rest));
}

}  // namespace netskim::gateway
