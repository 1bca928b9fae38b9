#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace netskim {

// Where an exchange connects when it starts: straight to the site, or to an HTTP proxy.
struct ProxyRoute {
  // The switch text: "off" means direct; any other text, "OFF" included, means the proxy.
  std::string switchText = "off";
  std::string host = {};
  std::uint16_t port = 0;
  // Who a failure the proxy reports is told as when the proxy is the program's own gateway
  // ("The search instance http://a/"); empty for a proxy, told as such.
  std::string answersFor = {};
  // Why the proxy cannot be reached at all, for the user (a stored port that is no port):
  // an exchange then tells it and connects nowhere. Empty while the proxy can be tried.
  std::string unusable = {};

  bool viaProxy() const { return switchText != "off"; }

  friend bool operator==(const ProxyRoute&, const ProxyRoute&) = default;
};

}  // namespace netskim
