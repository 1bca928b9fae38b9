#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace netskim {

// Where an exchange connects when it starts: straight to the site, or to an HTTP proxy.
struct ProxyRoute {
  ProxyRoute(std::string switchText = "off", std::string host = {}, std::uint16_t port = 0,
             std::string answersFor = {})
      : switchText(std::move(switchText)),
        host(std::move(host)),
        port(port),
        answersFor(std::move(answersFor)) {}

  // The switch text: "off" means direct; any other text, "OFF" included, means the proxy.
  std::string switchText;
  std::string host;
  std::uint16_t port = 0;
  // Who a failure the proxy reports is told as when the proxy is the program's own gateway
  // ("The search instance http://a/"); empty for a proxy, told as such.
  std::string answersFor;

  bool viaProxy() const { return switchText != "off"; }

  friend bool operator==(const ProxyRoute&, const ProxyRoute&) = default;
};

}  // namespace netskim
