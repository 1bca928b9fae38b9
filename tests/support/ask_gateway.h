#pragma once
// A request to the gateway as the program or its image viewer sends it through the proxy.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

#include "loopback_server.h"

namespace netskim::test {

// Asks the gateway on `port` for the absolute http `address`; the whole answer, once the
// gateway has closed (empty when it could not be reached or did not close: part of an answer
// could pass for one).
inline QByteArray askGateway(quint16 port, const QByteArray& address) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!socket.waitForConnected(5000)) return {};
  const QByteArray host = QUrl(QString::fromLatin1(address)).host().toLatin1();
  socket.write("GET " + address + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
  QByteArray answer;
  const bool closed = waitUntil(
      [&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
      },
      10000);
  if (!closed) return {};
  return answer + socket.readAll();
}

}  // namespace netskim::test
