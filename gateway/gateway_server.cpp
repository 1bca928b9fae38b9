#include "gateway/gateway_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "gateway/gateway_fault.h"
#include "gateway/log_line.h"
#include "site-layouts/http_message.h"
#include "site-layouts/query_text.h"

namespace netskim::gateway {
namespace {

std::string_view firstLine(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

// "HTTP/1.1 200 OK\r\n..." gives "200".
std::string_view statusCode(std::string_view response) {
  return response.size() >= 12 ? response.substr(9, 3) : std::string_view("?");
}

// The request line's method and target ("CONNECT", "host:443").
std::pair<std::string, std::string> methodAndTarget(std::string_view head) {
  const std::string_view line = firstLine(head);
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t second = line.find(' ', first + 1);
  return {
      std::string(line.substr(0, first)),
      std::string(line.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                          : second - first - 1))};
}

}  // namespace

GatewayServer::GatewayServer(QUrl instance, sites::SiteHosts hosts, RelayLimits relayLimits,
                             FetchLimits instanceLimits, QObject* parent)
    : QObject(parent),
      fetcher_(relayLimits.reachable),
      sites_(std::move(instance), instanceLimits, std::move(hosts), fetcher_,
             [this](const QString& line) { log(line); }),
      relayLimits_(relayLimits) {
  connections_.acceptFrom(server_, [this](QTcpSocket* socket) { serve(socket); });
}

bool GatewayServer::listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

void GatewayServer::setConnectionLimits(const ConnectionLimits& limits) {
  connectionLimits_ = limits;
  connections_.setMax(limits.maxConnections);
}

void GatewayServer::answerAndClose(QTcpSocket* socket, const QByteArray& response) const {
  socket->write(response);  // shared, not copied, where it is a kept picture's
  socket->disconnectFromHost();  // sends what is queued, then closes: the close ends it
  if (socket->state() == QAbstractSocket::UnconnectedState) return;
  // A client that does not read would keep the answer here for ever.
  QTimer::singleShot(connectionLimits_.unreadTimeoutMs, socket,
                     [socket] { resetConnection(socket); });
}

void GatewayServer::log(const QString& line) const {
  std::fprintf(stderr, "gateway: %s\n", qPrintable(loggable(line)));
}

// Collects the request head, then hands the connection to what answers it.
void GatewayServer::serve(QTcpSocket* socket) {
  auto received = std::make_shared<std::string>();
  auto handled = std::make_shared<bool>(false);
  auto idle = new QTimer(socket);
  idle->setSingleShot(true);
  connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
  const QMetaObject::Connection closing =
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  idle->start(kIdleTimeoutMs);

  auto readHead = [this, socket, received, handled, idle, closing] {
    if (*handled || !socket->isOpen()) return;  // answered, or closed for a newer connection
    const qint64 room = kMaxRequestHead - static_cast<qint64>(received->size());
    const QByteArray bytes = socket->read(room);
    received->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::optional<std::size_t> length = sites::requestHeadLength(*received);
    if (!length) {
      if (received->size() >= static_cast<std::size_t>(kMaxRequestHead)) {
        *handled = true;
        answerAndClose(socket, QByteArray::fromStdString(sites::httpErrorResponse(
                                   431, "Request Header Fields Too Large",
                                   "The request head is too long.")));
      }
      return;
    }
    // From here the connection belongs to what answers the request.
    *handled = true;
    socket->disconnect(this);
    idle->stop();
    idle->deleteLater();
    const std::string head = received->substr(0, *length);
    const QByteArray rest =
        QByteArray::fromStdString(received->substr(*length)) + socket->readAll();
    const auto [method, target] = methodAndTarget(head);
    auto logLine = [this](const QString& line) {
      if (logging_) log(line);
    };
    const std::optional<sites::Request> request = sites::parseRequestHead(head);
    if (!passesOn_ && !(method != "CONNECT" && request && sites_.plays(request->host))) {
      answerAndClose(socket, gatewayFaultResponse({403, "http_request_denied",
                                                   "This gateway answers the search sites "
                                                   "only.",
                                                   0}));
      return;
    }
    if (method == "CONNECT") {
      disconnect(closing);
      openTunnel(socket, QByteArray::fromStdString(target), rest, relayLimits_, logLine);
      return;
    }
    if (request && sites_.plays(request->host)) {
      QPointer<QTcpSocket> client(socket);
      const std::string line(firstLine(head));
      connections_.setWaiting(socket, true);
      sites_.answer(*request, [this, client, line](GatewaySites::Response response) {
        if (logging_) {
          const std::string_view status = statusCode(std::string_view(
              response.bytes.constData(), static_cast<std::size_t>(response.bytes.size())));
          log(QStringLiteral("%1 -> %2")
                  .arg(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())),
                       QString::fromLatin1(status.data(), 3)));
        }
        if (!client) return;
        connections_.setWaiting(client, false);
        answerAndClose(client, response.bytes);
      }, socket);  // what is fetched for it alone is given up when it goes
      if (client) ignoreBody(client, rest.size());
      return;
    }
    if (sites::lowerAscii(target.substr(0, 7)) == "http://") {
      disconnect(closing);
      relayPlainRequest(socket, QByteArray::fromStdString(head), rest, relayLimits_, logLine);
      return;
    }
    answerAndClose(socket, QByteArray::fromStdString(sites::httpErrorResponse(
                               400, "Bad Request",
                               "The gateway is a proxy: it answers requests for an absolute "
                               "http:// address and CONNECT.")));
  };
  connect(socket, &QTcpSocket::readyRead, this, readHead);
  // Bytes may have come with the connection already.
  QTimer::singleShot(0, socket, readHead);
}

void GatewayServer::ignoreBody(QTcpSocket* socket, qint64 already) const {
  auto ignored = std::make_shared<qint64>(already);
  auto letGo = [socket, ignored] {
    *ignored += socket->skip(socket->bytesAvailable());
    if (*ignored > kMaxIgnoredBody) resetConnection(socket);
  };
  connect(socket, &QTcpSocket::readyRead, socket, letGo);
  letGo();
}

}  // namespace netskim::gateway
