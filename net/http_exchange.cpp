#include "net/http_exchange.h"

#include "net/socket_state.h"

#include <QNetworkProxy>

namespace netskim {

HttpExchange::HttpExchange(const char* socketName, ExchangeFraming framing,
                           ExchangeListener& listener, QObject* parent)
    : QObject(parent), framing_(framing), listener_(listener) {
  setObjectName(QString::fromLatin1(socketName));
  socket_.setObjectName(objectName());
  // Direct means direct: no proxy of the environment's comes between, and the program's own
  // proxy is reached as an ordinary host.
  socket_.setProxy(QNetworkProxy::NoProxy);
  connect(&socket_, &QTcpSocket::connected, this, &HttpExchange::onConnected);
  connect(&socket_, &QTcpSocket::bytesWritten, this, &HttpExchange::onBytesWritten);
  connect(&socket_, &QTcpSocket::readyRead, this, &HttpExchange::onReadyRead);
  connect(&socket_, &QTcpSocket::disconnected, this, &HttpExchange::onDisconnected);
  connect(&socket_, &QTcpSocket::errorOccurred, this, &HttpExchange::onError);
}

// A socket still open when the window goes reports its close no more.
HttpExchange::~HttpExchange() {
  socket_.disconnect(this);
  running_ = false;
  socket_.abort();
}

void HttpExchange::start(const ProxyRoute& route, const std::string& siteHost,
                         std::uint16_t sitePort) {
  buffer_.clear();
  headersStripped_ = false;
  running_ = false;
  socket_.abort();
  host_ = siteHost;
  viaProxy_ = route.viaProxy();
  running_ = true;
  if (viaProxy_)
    socket_.connectToHost(QString::fromLatin1(route.host), route.port);
  else
    socket_.connectToHost(QString::fromLatin1(siteHost), sitePort);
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
  const std::string request =
      frameRequest(host_, listener_.requestPath(viaProxy_), viaProxy_, framing_.headers);
  socket_.write(request.data(), static_cast<qint64>(request.size()));
}

void HttpExchange::onBytesWritten() {
  if (!running_) return;
  listener_.exchangeActivity(QStringLiteral("Requesting Data"));
  if (socket_.bytesToWrite() == 0) listener_.exchangeActivity(QStringLiteral("Request Completed"));
}

void HttpExchange::onReadyRead() {
  if (!running_) {
    socket_.readAll();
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
  running_ = false;
  if (!headersStripped_) buffer_ = std::string(responseBody(buffer_));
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
