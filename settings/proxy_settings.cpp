#include "settings/proxy_settings.h"

#include "settings/proxy_port.h"

#include <utility>

namespace netskim {
namespace {

constexpr std::string_view kOn = "on";

}  // namespace

ProxySettings::ProxySettings(std::string settingsDirectory)
    : store_(std::move(settingsDirectory)) {
  ProxySwitch.onChange([this](const std::string&) { reload(); });
}

void ProxySettings::loadAtStartUp() {
  // The file is only read here; a missing one is not made.
  if (store_.fileExists() && store_.switchValue() == kOn) {
    ProxySwitch.set(std::string(kOn));
    takeStoredHostAndPort();
  }
  tellListeners();
}

void ProxySettings::setSwitch(const std::string& text) {
  if (ProxySwitch.text() == text)
    reload();
  else
    ProxySwitch.set(text);
  tellListeners();
}

void ProxySettings::onRouteSettled(std::function<void(const ProxyRoute&)> listener) {
  listeners_.push_back(std::move(listener));
}

void ProxySettings::tellListeners() const {
  const ProxyRoute settled = route();
  for (const auto& listener : listeners_) listener(settled);
}

void ProxySettings::reload() {
  if (ProxySwitch.text() == "off") return;
  if (!store_.fileExists() || store_.switchValue() != kOn) return;
  // Already "on" in the usual case, which changes nothing and runs no second reload.
  ProxySwitch.set(std::string(kOn));
  takeStoredHostAndPort();
}

void ProxySettings::takeStoredHostAndPort() {
  host = store_.host();
  port = proxyPortFromText(store_.portText());
}

}  // namespace netskim
