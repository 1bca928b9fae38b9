#include "tls_server.h"

#include <QFile>
#include <QSslSocket>

#include <functional>
#include <memory>

namespace netskim::test {
namespace {

QByteArray certificateFile(const char* name) {
  QFile file(QStringLiteral(NETSKIM_TEST_CERTS "/") + QString::fromLatin1(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects what arrives until the head's empty line, then hands the head over once.
void onHead(QSslSocket* socket, std::function<void(const QByteArray&)> handle) {
  auto received = std::make_shared<QByteArray>();
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(socket, &QSslSocket::readyRead, socket,
                                 [socket, received, connection, handle] {
                                   received->append(socket->readAll());
                                   const qsizetype end = received->indexOf("\r\n\r\n");
                                   if (end < 0) return;
                                   QObject::disconnect(*connection);
                                   handle(received->left(end + 4));
                                 });
}

}  // namespace

TlsServer::TlsServer(Mode mode, Certificate certificate) : mode_(mode) {
  const bool trusted = certificate == Certificate::Trusted;
  certificate_ = QSslCertificate(certificateFile(trusted ? "server.pem" : "untrusted.pem"));
  key_ = QSslKey(certificateFile(trusted ? "server.key" : "untrusted.key"), QSsl::Rsa);
  reply = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<html>secure</html>";
  listen(QHostAddress::LocalHost, 0);
}

QList<QSslCertificate> TlsServer::testAuthority() {
  return QSslCertificate::fromData(certificateFile("test-ca.pem"));
}

void TlsServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QSslSocket(this);
  socket->setSocketDescriptor(descriptor);
  socket->setLocalCertificate(certificate_);
  socket->setPrivateKey(key_);
  connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
  if (mode_ == Mode::Direct) {
    answerInside(socket);
    return;
  }
  onHead(socket, [this, socket](const QByteArray& head) {
    tunnelRequests.append(head);
    socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
    answerInside(socket);
  });
}

void TlsServer::answerInside(QSslSocket* socket) {
  onHead(socket, [this, socket](const QByteArray& head) {
    requests.append(head);
    socket->write(reply);
    socket->disconnectFromHost();
  });
  socket->startServerEncryption();
}

}  // namespace netskim::test
