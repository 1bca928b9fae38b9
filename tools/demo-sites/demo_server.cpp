#include "tools/demo-sites/demo_server.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "tools/demo-sites/demo_connection.h"

namespace netskim::demo {
using namespace netskim::sites;

DemoServer::DemoServer(SiteTable sites, QObject* parent)
    : QObject(parent), sites_(std::move(sites)) {
  // Bursts of clients must queue rather than be refused by a short listen queue.
  server_.setListenBacklogSize(1024);
  server_.setMaxPendingConnections(1024);
  connect(&server_, &QTcpServer::newConnection, this, &DemoServer::acceptConnections);
}

// Port 0 lets the system pick a free port.
bool DemoServer::listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

quint16 DemoServer::port() const { return server_.serverPort(); }

QString DemoServer::errorString() const { return server_.errorString(); }

void DemoServer::setLogging(bool on) { logging_ = on; }

void DemoServer::acceptConnections() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    new DemoConnection(socket, sites_, logging_, this);
  }
}

}  // namespace netskim::demo
