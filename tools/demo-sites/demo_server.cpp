#include "tools/demo-sites/demo_server.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <algorithm>
#include <climits>

#include <sys/resource.h>

#include "tools/demo-sites/demo_connection.h"

namespace netskim::demo {
using namespace netskim::sites;
namespace {

// Descriptors kept for what is not a client connection (the listening socket among them).
constexpr int kSpareDescriptors = 16;

// The descriptors the process may still open.
int descriptorsLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return INT_MAX;
  const auto open = static_cast<rlim_t>(
      QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
  return limit.rlim_cur > open
             ? static_cast<int>(std::min<rlim_t>(limit.rlim_cur - open, INT_MAX))
             : 0;
}

}  // namespace

DemoServer::DemoServer(SiteTable sites, QObject* parent)
    : QObject(parent), sites_(std::move(sites)) {
  // Bursts of clients queue in the listen queue the connections set (1,024 deep).
  connections_.acceptFrom(server_, [this](QTcpSocket* socket) {
    new DemoConnection(socket, sites_, logging_, this);
  });
}

// Port 0 lets the system pick a free port.
bool DemoServer::listen(quint16 port) {
  const int room = descriptorsLeft() - kSpareDescriptors;
  connections_.setMax(std::max(1, std::min(maxConnections_, room)));
  return server_.listen(QHostAddress::LocalHost, port);
}

quint16 DemoServer::port() const { return server_.serverPort(); }

QString DemoServer::errorString() const { return server_.errorString(); }

void DemoServer::setLogging(bool on) { logging_ = on; }

}  // namespace netskim::demo
