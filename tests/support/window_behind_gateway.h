#pragma once
// The real window with its proxy pointed at a gateway of the test's own, a fake instance behind
// the gateway: the tabs search the sites' own names, and the gateway answers them from the
// instance.

#include "fake_instance.h"
#include "gateway/gateway_server.h"
#include "test_window.h"

#include <QUrl>

#include <memory>

namespace netskim::test {

// What the gateway passes on may go to the tests' servers on loopback.
inline gateway::RelayLimits loopbackLimits() {
  gateway::RelayLimits limits;
  limits.reachable = gateway::AddressPolicy::loopback();
  return limits;
}

struct WindowBehindGateway {
  // The gateway asks `instanceUrl`, or the fake instance when none is given.
  explicit WindowBehindGateway(gateway::RelayLimits limits = loopbackLimits(),
                               QUrl instanceUrl = {}, gateway::FetchLimits instanceLimits = {}) {
    gateway = std::make_unique<gateway::GatewayServer>(
        instanceUrl.isEmpty() ? instance.url() : instanceUrl, sites::SiteHosts{}, limits,
        instanceLimits);
    gateway->listen(0);
    // The sites' own names, as the program asks the proxy for them.
    t.endpoints = Endpoints{};
    t.restart();
    ProxySettings& proxy = t.window->proxySettings();
    proxy.enabled = true;
    proxy.host = "127.0.0.1";
    proxy.port = gateway->port();
  }

  FakeInstance instance;
  std::unique_ptr<gateway::GatewayServer> gateway;
  TestWindow t;
};

}  // namespace netskim::test
