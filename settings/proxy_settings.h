#pragma once

#include "net/proxy_route.h"
#include "settings/proxy_store.h"
#include "settings/route_listeners.h"

#include <cstdint>
#include <functional>
#include <string>

namespace netskim {

// The proxy settings the main window holds for the whole run: the switch, the proxy host and
// port. Setting the switch on reloads the host and port from the settings file while the file
// says "on"; off keeps them in memory, unused.
class ProxySettings {
 public:
  explicit ProxySettings(std::string settingsDirectory);
  ProxySettings(const ProxySettings&) = delete;
  ProxySettings& operator=(const ProxySettings&) = delete;

  // Off at start; on, the proxy is used.
  bool enabled = false;
  std::string host;
  std::uint16_t port = 0;
  // Why the stored port cannot be used (one that is no port, as an older file may hold);
  // empty while the port is one, or none is stored.
  std::string unusablePort;

  // Start-up: when the settings file says "on" (exactly), the switch is turned on and the
  // stored host and port are taken. Without a file nothing is read and the proxy stays off.
  void loadAtStartUp();
  // The Proxy dialog's OK. Turning on reloads also when the proxy was on already, so that a
  // newly stored host and port reach the window.
  void setEnabled(bool on);

  // Where the next exchange connects; its switch text is "on" or "off".
  ProxyRoute route() const {
    return {.switchText = enabled ? "on" : "off", .host = host, .port = port,
            .unusable = unusablePort};
  }

  // Runs `listener` with the route each time start-up or the dialog has settled the settings.
  void onRouteSettled(std::function<void(const ProxyRoute&)> listener);

 private:
  void reload();
  void takeStoredHostAndPort();
  void tellListeners() const;

  ProxyStore store_;
  RouteListeners listeners_;
};

}  // namespace netskim
