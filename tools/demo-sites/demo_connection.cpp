#include "tools/demo-sites/demo_connection.h"

#include <QTcpSocket>
#include <cstdio>

#include "gateway/log_line.h"
#include "tools/demo-sites/demo_server.h"
#include "tools/demo-sites/site_table.h"
#include "site-layouts/http_message.h"

namespace netskim::demo {
using namespace netskim::sites;

namespace {

// "HTTP/1.1 200 OK\r\n..." gives "200".
std::string_view statusCode(std::string_view response) {
  return response.size() >= 12 ? response.substr(9, 3) : std::string_view("?");
}

std::string_view firstLine(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

DemoConnection::DemoConnection(QTcpSocket* socket, const SiteTable& sites, bool logging,
                               QObject* parent)
    : QObject(parent), socket_(socket), sites_(sites), logging_(logging) {
  socket_->setParent(this);
  connect(socket_, &QTcpSocket::readyRead, this, &DemoConnection::readRequest);
  connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
  connect(socket_, &QTcpSocket::errorOccurred, this, [this] {
    if (socket_->state() == QAbstractSocket::UnconnectedState) deleteLater();
  });
  idleTimer_.setSingleShot(true);
  connect(&idleTimer_, &QTimer::timeout, this, [this] {
    socket_->abort();
    deleteLater();
  });
  idleTimer_.start(DemoServer::kIdleTimeoutMs);
  // Bytes may have come with the connection already.
  QTimer::singleShot(0, this, &DemoConnection::readRequest);
}

void DemoConnection::readRequest() {
  if (!socket_->isOpen()) return;  // closed for a newer connection
  if (answered_) {
    socket_->readAll();  // whatever follows the head is not read as a request
    return;
  }
  // Read no more than the cap allows, so that a flood never grows the buffer past it.
  const qint64 room = DemoServer::kMaxRequestHead - static_cast<qint64>(received_.size());
  const QByteArray bytes = socket_->read(room);
  received_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (const std::optional<std::size_t> length = requestHeadLength(received_)) {
    const std::string_view head(received_.data(), *length);
    answer(sites_.respondToHead(head), head);
  } else if (received_.size() >= static_cast<std::size_t>(DemoServer::kMaxRequestHead)) {
    answer(httpErrorResponse(431, "Request Header Fields Too Large",
                             "The request head is longer than the demo sites accept."),
           received_);
  }
}

void DemoConnection::answer(const std::string& response, std::string_view head) {
  answered_ = true;
  idleTimer_.start(DemoServer::kIdleTimeoutMs);  // now it bounds the time to send the answer
  if (logging_) {
    const std::string_view line = firstLine(head);
    const QByteArray logged =
        gateway::loggable(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())))
            .toUtf8();
    std::fprintf(stderr, "demo-sites: %s -> %.*s\n", logged.constData(),
                 static_cast<int>(statusCode(response).size()), statusCode(response).data());
  }
  socket_->write(response.data(), static_cast<qint64>(response.size()));
  // Sends what is queued, then closes: the close ends the response.
  socket_->disconnectFromHost();
}

}  // namespace netskim::demo
