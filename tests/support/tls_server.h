#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

class QSslSocket;

namespace netskim::test {

// A loopback HTTPS server for the tests on 127.0.0.1. Directly it speaks TLS at once; as a
// proxy it first grants a CONNECT tunnel and then speaks TLS inside it, as the end of the
// tunnel. Its certificate is one made for the tests (signed by testAuthority()) or one
// nobody trusts. It records each request's head and answers with `reply`, then closes.
class TlsServer : public QTcpServer {
 public:
  enum class Mode { Direct, TunnelProxy };
  enum class Certificate { Trusted, Untrusted };

  TlsServer(Mode mode, Certificate certificate = Certificate::Trusted);

  quint16 port() const { return serverPort(); }
  // The certificate authority the tests trust in place of the system's store.
  static QList<QSslCertificate> testAuthority();

  QByteArray reply;
  QList<QByteArray> tunnelRequests;  // the CONNECT heads, as a proxy
  QList<QByteArray> requests;        // the heads that came inside TLS

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  void answerInside(QSslSocket* socket);

  Mode mode_;
  QSslCertificate certificate_;
  QSslKey key_;
};

}  // namespace netskim::test
