#include "settings/proxy_settings.h"

#include "settings/proxy_port.h"

#include <utility>

namespace netskim {

ProxySettings::ProxySettings(std::string settingsDirectory)
    : store_(std::move(settingsDirectory)) {}

void ProxySettings::loadAtStartUp() {
  // The file is only read here; a missing one is not made.
  if (store_.fileExists() && store_.enabled()) {
    enabled = true;
    takeStoredHostAndPort();
  }
  tellListeners();
}

void ProxySettings::setEnabled(bool on) {
  enabled = on;
  reload();
  tellListeners();
}

void ProxySettings::onRouteSettled(std::function<void(const ProxyRoute&)> listener) {
  listeners_.add(std::move(listener));
}

void ProxySettings::tellListeners() const { listeners_.tell(route()); }

void ProxySettings::reload() {
  // A file that does not say "on" (one that could not be written, say) leaves the host and
  // port as they were, the switch on all the same.
  if (!enabled || !store_.fileExists() || !store_.enabled()) return;
  takeStoredHostAndPort();
}

void ProxySettings::takeStoredHostAndPort() {
  host = store_.host();
  const std::string portText = store_.portText();
  port = proxyPortFromText(portText);
  // An empty port is left to the connection, whose refusal says to give one.
  unusablePort = port == 0 && !portText.empty()
                     ? "The proxy port " + portText + " in Netskim.ini is not a port"
                     : std::string();
}

}  // namespace netskim
