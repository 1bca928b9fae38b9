#include "settings/site_route.h"

#include "settings/proxy_settings.h"

#include <utility>

namespace netskim {

SiteRoute::SiteRoute(ProxySettings& proxy) : proxy_(proxy) {
  proxy_.onRouteSettled([this](const ProxyRoute&) { tellListeners(); });
}

ProxyRoute SiteRoute::route() const { return standIn_ ? *standIn_ : proxy_.route(); }

void SiteRoute::standIn(std::optional<ProxyRoute> route) {
  if (route == standIn_) return;
  standIn_ = std::move(route);
  tellListeners();
}

void SiteRoute::onChange(std::function<void(const ProxyRoute&)> listener) {
  listeners_.add(std::move(listener));
}

void SiteRoute::tellListeners() const { listeners_.tell(route()); }

}  // namespace netskim
