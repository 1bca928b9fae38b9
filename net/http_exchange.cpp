#include "net/http_exchange.h"

#include "net/socket_state.h"

#include <QNetworkProxy>
#include <QSslConfiguration>

namespace netskim {

HttpExchange::HttpExchange(const char* socketName, ExchangeFraming framing,
                           ExchangeListener& listener, QObject* parent)
    : QObject(parent), framing_(framing), listener_(listener) {
  setObjectName(QString::fromLatin1(socketName));
  socket_.setObjectName(objectName());
  // Direct means direct: no proxy of the environment's comes between, and the program's own
  // proxy is reached as an ordinary host.
  socket_.setProxy(QNetworkProxy::NoProxy);
  connect(&socket_, &QSslSocket::connected, this, &HttpExchange::onConnected);
  connect(&socket_, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
  connect(&socket_, &QSslSocket::bytesWritten, this, &HttpExchange::onBytesWritten);
  connect(&socket_, &QSslSocket::readyRead, this, &HttpExchange::onReadyRead);
  connect(&socket_, &QSslSocket::disconnected, this, &HttpExchange::onDisconnected);
  connect(&socket_, &QSslSocket::errorOccurred, this, &HttpExchange::onError);
}

// A socket still open when the window goes reports its close no more.
HttpExchange::~HttpExchange() {
  socket_.disconnect(this);
  running_ = false;
  socket_.abort();
}

void HttpExchange::setTrustedCertificates(const QList<QSslCertificate>& certificates) {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  if (!certificates.isEmpty()) configuration.setCaCertificates(certificates);
  socket_.setSslConfiguration(configuration);
}

void HttpExchange::start(const ProxyRoute& route, const ExchangeTarget& target) {
  buffer_.clear();
  tunnelAnswer_.clear();
  headersStripped_ = false;
  running_ = false;
  socket_.abort();
  target_ = target;
  viaProxy_ = route.viaProxy();
  running_ = true;
  if (viaProxy_) {
    phase_ = target.secure ? Phase::Tunnel : Phase::Response;
    socket_.connectToHost(QString::fromLatin1(route.host), route.port);
  } else if (target.secure) {
    phase_ = Phase::Handshake;
    socket_.connectToHostEncrypted(QString::fromLatin1(target.host), target.port);
  } else {
    phase_ = Phase::Response;
    socket_.connectToHost(QString::fromLatin1(target.host), target.port);
  }
}

void HttpExchange::close() {
  running_ = false;
  socket_.abort();
}

int HttpExchange::stateCode() const {
  if (reportingError_) return StateError;
  switch (socket_.state()) {
    case QAbstractSocket::UnconnectedState: return StateClosed;
    case QAbstractSocket::HostLookupState: return StateResolvingHost;
    case QAbstractSocket::ConnectingState: return StateConnecting;
    case QAbstractSocket::ConnectedState: return StateConnected;
    case QAbstractSocket::BoundState: return StateOpen;
    case QAbstractSocket::ListeningState: return StateListening;
    case QAbstractSocket::ClosingState: return StateClosing;
  }
  return -1;
}

void HttpExchange::onConnected() {
  if (!running_) return;
  if (framing_.reportsConnected) listener_.exchangeActivity(QStringLiteral("Connected"));
  if (phase_ == Phase::Tunnel) {
    const std::string request = tunnelRequest(target_.authority());
    socket_.write(request.data(), static_cast<qint64>(request.size()));
  } else if (phase_ == Phase::Response) {
    sendRequest();
  }
  // A secure connection sends its request once it is encrypted.
}

void HttpExchange::sendRequest() {
  if (!running_) return;
  phase_ = Phase::Response;
  // Inside a tunnel the request is the one a direct connection sends.
  const bool absoluteForm = viaProxy_ && !target_.secure;
  const std::string request = frameRequest(target_.hostLine, listener_.requestPath(viaProxy_),
                                           absoluteForm, framing_.headers);
  socket_.write(request.data(), static_cast<qint64>(request.size()));
}

void HttpExchange::readTunnelAnswer() {
  constexpr size_t kLongestAnswer = 64 * 1024;
  const QByteArray data = socket_.readAll();
  tunnelAnswer_.append(data.constData(), static_cast<size_t>(data.size()));
  const bool complete = tunnelAnswer_.find("\r\n\r\n") != std::string::npos ||
                        tunnelAnswer_.find("\n\n") != std::string::npos;
  if (!complete && tunnelAnswer_.size() < kLongestAnswer) return;
  if (!complete || !tunnelGranted(tunnelAnswer_)) {
    const std::string status = tunnelAnswer_.substr(0, tunnelAnswer_.find_first_of("\r\n"));
    fail(QAbstractSocket::ProxyConnectionRefusedError,
         QStringLiteral("The proxy did not open a tunnel to %1: %2")
             .arg(QString::fromLatin1(target_.authority()), QString::fromLatin1(status)));
    return;
  }
  phase_ = Phase::Handshake;
  socket_.setPeerVerifyName(QString::fromLatin1(target_.host));
  socket_.startClientEncryption();
}

void HttpExchange::onBytesWritten() {
  if (!running_ || phase_ != Phase::Response) return;
  listener_.exchangeActivity(QStringLiteral("Requesting Data"));
  if (socket_.bytesToWrite() == 0) listener_.exchangeActivity(QStringLiteral("Request Completed"));
}

void HttpExchange::onReadyRead() {
  if (!running_) {
    socket_.readAll();
    return;
  }
  if (phase_ == Phase::Tunnel) {
    readTunnelAnswer();
    return;
  }
  listener_.exchangeActivity(QStringLiteral("Downloading Data"));
  const QByteArray data = socket_.readAll();
  if (static_cast<qint64>(buffer_.size()) + data.size() > cap_) {
    // Nothing more is read from a server that sends too much.
    running_ = false;
    socket_.abort();
    fail(QAbstractSocket::SocketResourceError,
         QStringLiteral("The response is larger than %1 MiB and was discarded")
             .arg(cap_ / (1024 * 1024)));
    return;
  }
  buffer_.append(data.constData(), static_cast<size_t>(data.size()));
}

void HttpExchange::onDisconnected() {
  if (!running_) return;
  // Bytes that came with the close are still waiting to be read.
  if (socket_.bytesAvailable() > 0) onReadyRead();
  if (!running_) return;
  if (phase_ != Phase::Response) {
    fail(QAbstractSocket::RemoteHostClosedError,
         phase_ == Phase::Tunnel
             ? QStringLiteral("The proxy closed the connection before the tunnel was open")
             : QStringLiteral("The connection closed before it was secured"));
    return;
  }
  running_ = false;
  if (!headersStripped_) {
    const std::string_view body = responseBody(buffer_);
    buffer_ = namesChunkedCoding(responseHeaders(buffer_)) ? decodeChunked(body)
                                                           : std::string(body);
  }
  listener_.exchangeResponse(buffer_);
  headersStripped_ = true;
}

void HttpExchange::onError(QAbstractSocket::SocketError error) {
  // The server's close is the end of every response, not a failure.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  if (!running_) return;
  fail(error, socket_.errorString());
}

void HttpExchange::fail(int number, const QString& description) {
  running_ = false;
  reportingError_ = true;
  // The report waits for the user in a modal box, so no new start can come in between.
  listener_.exchangeFailed(number, description);
  reportingError_ = false;
  socket_.abort();
}

}  // namespace netskim
