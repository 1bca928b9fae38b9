#include "fake_instance.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace netskim::test {
namespace {

QString keyOf(const QString& category, int page) {
  return category + QLatin1Char('/') + QString::number(page);
}

QByteArray response(const FakeInstance::Answer& answer, const QByteArray& defaultType) {
  if (!answer.rawResponse.isEmpty()) return answer.rawResponse;
  const int status = answer.status;
  return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Refused") +
         "\r\nContent-Type: " + (answer.contentType.isEmpty() ? defaultType : answer.contentType) +
         "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
         "\r\nConnection: close\r\n\r\n" + answer.body;
}

}  // namespace

QByteArray FakeInstance::png(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

FakeInstance::FakeInstance() {
  server_.listen(QHostAddress::LocalHost, 0);
  port_ = server_.serverPort();
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
  });
}

bool FakeInstance::start() { return server_.listen(QHostAddress::LocalHost, port_); }

QUrl FakeInstance::url() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/searx/").arg(port()));
}

QString FakeInstance::pictureAddress(const QString& name) const {
  return QStringLiteral("http://127.0.0.1:%1/pictures/%2.png").arg(port()).arg(name);
}

void FakeInstance::answer(const QString& category, int page, Answer answer) {
  answers_[keyOf(category, page)] = std::move(answer);
}

void FakeInstance::picture(const QString& name, Answer answer) {
  pictureAnswers_[QStringLiteral("/pictures/%1.png").arg(name)] = std::move(answer);
}

QByteArray FakeInstance::results(const QString& name, int first, int count, long long number,
                                 const std::function<void(QJsonObject&, int)>& more) {
  QJsonArray list;
  for (int i = first; i < first + count; ++i) {
    QJsonObject result{{"url", QStringLiteral("http://%1.test/%2").arg(name).arg(i)},
                       {"title", QStringLiteral("%1 %2").arg(name).arg(i)},
                       {"content", QStringLiteral("About %1 number %2").arg(name).arg(i)},
                       {"engine", "fake"}};
    if (more) more(result, i);
    list.append(result);
  }
  const QJsonObject answer{{"query", name},
                           {"number_of_results", static_cast<double>(number)},
                           {"results", list},
                           {"answers", QJsonArray()},
                           {"suggestions", QJsonArray()}};
  return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

void FakeInstance::serve(QTcpSocket* socket) {
  auto received = std::make_shared<QByteArray>();
  ++connections_;
  connect(socket, &QTcpSocket::disconnected, this, [this] { --connections_; });
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
    *received += socket->readAll();
    if (!received->contains("\r\n\r\n")) return;
    const QByteArray target = received->split(' ').value(1);
    const QUrl url(QString::fromLatin1(target));
    const QUrlQuery query(url);
    Answer answer{404, "<html>no such page</html>", "text/html"};
    QByteArray type = "application/json";
    if (url.path() == "/searx/search" && query.queryItemValue("format") == "json") {
      const QString category = query.queryItemValue("categories");
      const int page = query.queryItemValue("pageno").toInt();
      searches << QStringLiteral("%1 %2 %3")
                      .arg(category)
                      .arg(page)
                      .arg(query.queryItemValue("q", QUrl::FullyDecoded));
      searchTargets << QString::fromLatin1(target);
      if (searched) searched(searches.back());
      answer = answers_.value(keyOf(category, page), Answer{200, results("none", 1, 0, 0)});
    } else if (url.path().startsWith("/pictures/")) {
      pictures << url.path();
      answer = pictureAnswers_.value(url.path(), Answer{200, png(QSize(8, 6))});
      type = "image/png";
    }
    socket->write(response(answer, type));
    if (answer.dripMs > 0) {
      drip(socket, answer);
      return;
    }
    if (!answer.stall) socket->disconnectFromHost();
  });
}

void FakeInstance::drip(QTcpSocket* socket, const Answer& answer) {
  auto sent = std::make_shared<qsizetype>(0);
  auto* timer = new QTimer(socket);
  connect(timer, &QTimer::timeout, socket, [socket, sent, answer] {
    if (*sent < answer.dripBody.size()) {
      socket->write(answer.dripBody.mid((*sent)++, 1));
    } else if (answer.endless) {
      socket->write(" ");
    } else {
      socket->disconnectFromHost();
    }
  });
  timer->start(answer.dripMs);
}

}  // namespace netskim::test
