#include "net/http_exchange.h"

#include "net/http_response.h"
#include "net/proxy_status.h"
#include "net/socket_state.h"

#include <QNetworkProxy>
#include <QSslConfiguration>

#include <algorithm>
#include <utility>

namespace netskim {
namespace {

// What the socket layer reports, said of the proxy the exchange went through, so that the
// user knows which end failed.
QString proxyErrorText(QAbstractSocket::SocketError error, const QString& proxy,
                     std::uint16_t port, const QString& socketText) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      // A stored port outside 1-65535 is held as 0, which no proxy listens on.
      if (port == 0)
        return QStringLiteral("The proxy %1 refused the connection: 0 is no port, give one "
                              "from 1 to 65535 in View > Proxy")
            .arg(proxy);
      return QStringLiteral("The proxy %1 refused the connection").arg(proxy);
    case QAbstractSocket::HostNotFoundError:
      return QStringLiteral("The proxy %1 was not found").arg(proxy);
    case QAbstractSocket::SocketTimeoutError:
      return QStringLiteral("The proxy %1 did not answer in time").arg(proxy);
    default:
      return QStringLiteral("The connection to the proxy %1 failed: %2").arg(proxy, socketText);
  }
}

}  // namespace

HttpExchange::HttpExchange(const char* socketName, ExchangeFraming framing,
                           ExchangeListener& listener, QObject* parent)
    : QObject(parent), framing_(framing), listener_(listener) {
  setObjectName(QString::fromLatin1(socketName));
}

// A socket still open when the window goes reports its close no more.
HttpExchange::~HttpExchange() {
  if (!socket_) return;
  socket_->disconnect(this);
  running_ = false;
  socket_->abort();
}

void HttpExchange::setTrustedCertificates(const QList<QSslCertificate>& certificates) {
  trustedCertificates_ = certificates;
}

QSslSocket& HttpExchange::socket() {
  if (socket_) return *socket_;
  socket_ = std::make_unique<QSslSocket>();
  socket_->setObjectName(objectName());
  // Direct means direct: no proxy of the environment's comes between, and the program's own
  // proxy is reached as an ordinary host.
  socket_->setProxy(QNetworkProxy::NoProxy);
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  if (!trustedCertificates_.isEmpty()) configuration.setCaCertificates(trustedCertificates_);
  socket_->setSslConfiguration(configuration);
  connect(socket_.get(), &QSslSocket::connected, this, &HttpExchange::onConnected);
  connect(socket_.get(), &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
  connect(socket_.get(), &QSslSocket::bytesWritten, this, &HttpExchange::onBytesWritten);
  connect(socket_.get(), &QSslSocket::readyRead, this, &HttpExchange::onReadyRead);
  connect(socket_.get(), &QSslSocket::disconnected, this, &HttpExchange::onDisconnected);
  connect(socket_.get(), &QSslSocket::errorOccurred, this, &HttpExchange::onError);
  return *socket_;
}

void HttpExchange::start(const ProxyRoute& route, const ExchangeTarget& target,
                         RequestPath request) {
  buffer_.clear();
  head_.clear();
  headCut_ = HeadCut::Waiting;
  headChecked_ = 0;
  arrivedHead_.clear();
  headBytes_ = 0;
  tunnelAnswer_.clear();
  headersStripped_ = false;
  running_ = false;
  socket().abort();
  target_ = target;
  request_ = std::move(request);
  viaProxy_ = route.viaProxy();
  proxyPort_ = route.port;
  proxy_ = viaProxy_ ? QString::fromLatin1(route.host) + QLatin1Char(':') +
                           QString::number(route.port)
                     : QString();
  answersFor_ = QString::fromStdString(route.answersFor);
  running_ = true;
  const std::uint64_t started = ++starts_;
  if (viaProxy_ && !route.unusable.empty()) {
    // Told as a failed connection is, once the start is over; a later start or a close
    // takes its place.
    QMetaObject::invokeMethod(
        this,
        [this, started, why = QString::fromStdString(route.unusable)] {
          if (running_ && started == starts_)
            fail(QAbstractSocket::ProxyConnectionRefusedError, why);
        },
        Qt::QueuedConnection);
    return;
  }
  if (viaProxy_) {
    phase_ = target.secure ? Phase::Tunnel : Phase::Response;
    socket_->connectToHost(QString::fromLatin1(route.host), route.port);
  } else if (target.secure) {
    phase_ = Phase::Handshake;
    socket_->connectToHostEncrypted(QString::fromLatin1(target.host), target.port);
  } else {
    phase_ = Phase::Response;
    socket_->connectToHost(QString::fromLatin1(target.host), target.port);
  }
}

void HttpExchange::reuseStorage(std::string spent) {
  if (running_ || spent.capacity() <= buffer_.capacity()) return;
  spent.clear();
  buffer_.swap(spent);
}

void HttpExchange::close() {
  running_ = false;
  if (socket_) socket_->abort();
}

int HttpExchange::stateCode() const {
  if (reportingError_) return StateError;
  if (!socket_) return StateClosed;
  switch (socket_->state()) {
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
    socket_->write(request.data(), static_cast<qint64>(request.size()));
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
  const std::string request =
      frameRequest(target_.hostLine, request_(viaProxy_), absoluteForm, framing_.headers);
  socket_->write(request.data(), static_cast<qint64>(request.size()));
}

void HttpExchange::readTunnelAnswer() {
  constexpr size_t kLongestAnswer = 64 * 1024;
  const QByteArray data = socket_->readAll();
  tunnelAnswer_.append(data.constData(), static_cast<size_t>(data.size()));
  const bool complete = headerBlockEnded(tunnelAnswer_);
  if (!complete && tunnelAnswer_.size() < kLongestAnswer) return;
  if (!complete || !tunnelGranted(tunnelAnswer_)) {
    const std::string status = tunnelAnswer_.substr(0, tunnelAnswer_.find_first_of("\r\n"));
    fail(QAbstractSocket::ProxyConnectionRefusedError,
         QStringLiteral("The proxy %1 did not open a tunnel to %2: %3")
             .arg(proxy_, QString::fromLatin1(target_.authority()), QString::fromLatin1(status)));
    return;
  }
  phase_ = Phase::Handshake;
  socket_->setPeerVerifyName(QString::fromLatin1(target_.host));
  socket_->startClientEncryption();
}

void HttpExchange::onBytesWritten() {
  if (!running_ || phase_ != Phase::Response) return;
  listener_.exchangeActivity(QStringLiteral("Requesting Data"));
  if (socket_->bytesToWrite() == 0) listener_.exchangeActivity(QStringLiteral("Request Completed"));
}

void HttpExchange::onReadyRead() {
  if (!running_) {
    socket_->readAll();
    return;
  }
  if (phase_ == Phase::Tunnel) {
    readTunnelAnswer();
    return;
  }
  listener_.exchangeActivity(QStringLiteral("Downloading Data"));
  const qint64 arrived = socket_->bytesAvailable();
  if (static_cast<qint64>(headBytes_ + buffer_.size()) + arrived > cap_) {
    // Nothing more is read from a server that sends too much.
    running_ = false;
    socket_->abort();
    fail(QAbstractSocket::SocketResourceError,
         QStringLiteral("The response is larger than %1 MiB and was discarded")
             .arg(cap_ / (1024 * 1024)));
    return;
  }
  // Straight into the buffer, with no copy of its own in between: a page of a megabyte
  // arrives in many pieces.
  const size_t had = buffer_.size();
  buffer_.resize(had + static_cast<size_t>(arrived));
  const qint64 read = socket_->read(buffer_.data() + had, arrived);
  buffer_.resize(had + static_cast<size_t>(std::max<qint64>(read, 0)));
  if (headCut_ == HeadCut::Waiting) cutEndedHead();
}

void HttpExchange::cutEndedHead() {
  // Whether the response has a status line is known from its fifth byte on; one without is
  // cut once it has all come, as it always was.
  constexpr std::size_t kStatusLineStart = 5;
  if (buffer_.size() < kStatusLineStart) return;
  const std::string_view arrived(buffer_);
  if (!arrived.starts_with("HTTP/")) {
    headCut_ = HeadCut::AtTheEnd;
    return;
  }
  // The first empty line ends with bytes that came since the last look (an earlier one would
  // have been seen then): only they and the three before them are looked at.
  const std::size_t from = headChecked_ >= 3 ? headChecked_ - 3 : 0;
  headChecked_ = buffer_.size();
  if (!headerBlockEnded(arrived.substr(from))) return;
  const std::size_t bodyStart = buffer_.size() - responseBody(arrived).size();
  arrivedHead_.assign(responseHeaders(arrived));
  headBytes_ = bodyStart;
  buffer_.erase(0, bodyStart);
  headCut_ = HeadCut::Cut;
}

void HttpExchange::onDisconnected() {
  if (!running_) return;
  // Bytes that came with the close are still waiting to be read.
  if (socket_->bytesAvailable() > 0) onReadyRead();
  if (!running_) return;
  if (phase_ != Phase::Response) {
    fail(QAbstractSocket::RemoteHostClosedError,
         phase_ == Phase::Tunnel
             ? QStringLiteral("The proxy %1 closed the connection before the tunnel was open")
                   .arg(proxy_)
             : QStringLiteral("The connection closed before it was secured"));
    return;
  }
  const bool headCut = headCut_ == HeadCut::Cut;
  if (!headersStripped_ && !headCut) {
    // Qt reads a reset as the end of the stream, so a cut-off response is judged by itself.
    switch (judgeResponseEnd(buffer_)) {
      case ResponseEnd::NothingArrived:
        if (framing_.nothingIsAnAnswer) break;
        fail(QAbstractSocket::RemoteHostClosedError,
             viaProxy_ ? QStringLiteral("The proxy %1 closed the connection without sending "
                                        "a response")
                             .arg(proxy_)
                       : QStringLiteral("The server closed the connection without sending "
                                        "a response"));
        return;
      case ResponseEnd::HeadersCutOff:
        fail(QAbstractSocket::RemoteHostClosedError,
             viaProxy_ ? QStringLiteral("The connection to the proxy %1 closed before the "
                                        "response headers were complete")
                             .arg(proxy_)
                       : QStringLiteral("The connection closed before the response headers "
                                        "were complete"));
        return;
      case ResponseEnd::HandedOver:
        break;
    }
  }
  PageEncoding encoding;
  if (!headersStripped_) {
    const std::string_view headers = headCut ? arrivedHead_ : responseHeaders(buffer_);
    // Inside a tunnel the answer is the site's own.
    if (viaProxy_ && !target_.secure) {
      if (const std::optional<ProxyFailure> failure = proxyFailure(headers)) {
        const QString reason = QString::fromUtf8(failure->reason());
        fail(QAbstractSocket::ProxyProtocolError,
             answersFor_.isEmpty()
                 ? QStringLiteral("The proxy could not complete the request: %1").arg(reason)
                 : QStringLiteral("%1: %2").arg(answersFor_, reason));
        return;
      }
    }
    const std::string_view body = headCut ? std::string_view(buffer_) : responseBody(buffer_);
    head_.assign(headers);
    const std::string& headerBlock = head_;
    // The header block is cut off in place: the page is not copied for it.
    if (namesChunkedCoding(headers))
      buffer_ = decodeChunked(body);
    else if (!headCut)
      buffer_.erase(0, buffer_.size() - body.size());
    encoding = PageEncoding::ofResponse(headerBlock, buffer_);
  }
  running_ = false;
  headersStripped_ = true;
  // Handed over whole, not copied; a listener may start the next exchange at once.
  listener_.exchangeResponse(std::exchange(buffer_, {}), encoding);
}

void HttpExchange::onError(QAbstractSocket::SocketError error) {
  // The server's close is the end of every response, not a failure.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  if (!running_) return;
  fail(error, viaProxy_ ? proxyErrorText(error, proxy_, proxyPort_, socket_->errorString())
                        : socket_->errorString());
}

void HttpExchange::fail(int number, const QString& description) {
  running_ = false;
  reportingError_ = true;
  // The report waits for the user in a modal box, so no new start can come in between.
  listener_.exchangeFailed(number, description);
  reportingError_ = false;
  socket_->abort();
}

}  // namespace netskim
