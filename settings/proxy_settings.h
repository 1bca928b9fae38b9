#pragma once

#include <cstdint>
#include <string>

namespace netskim {

// What an exchange needs to know about the proxy when it starts.
struct ProxySettings {
  // The switch text: "off" means direct; any other text, "OFF" included, means the proxy.
  std::string switchText = "off";
  std::string host;
  uint16_t port = 0;

  bool viaProxy() const { return switchText != "off"; }
};

}  // namespace netskim
