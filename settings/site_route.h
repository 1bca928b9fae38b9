#pragma once

#include "net/proxy_route.h"
#include "settings/route_listeners.h"

#include <functional>
#include <optional>

namespace netskim {

class ProxySettings;

// Where the search tabs reach their sites, and the image gallery its pictures: as the proxy
// settings say, unless a route of the program's own stands in for them (live search's gateway
// on a loopback port). The page check always goes as the proxy settings say. An exchange takes
// the route as it stands when it starts, so a change holds from the next search on.
class SiteRoute {
 public:
  explicit SiteRoute(ProxySettings& proxy);
  SiteRoute(const SiteRoute&) = delete;
  SiteRoute& operator=(const SiteRoute&) = delete;

  ProxyRoute route() const;
  // The route that stands in for the proxy settings; none: the proxy settings again.
  void standIn(std::optional<ProxyRoute> route);

  // Runs `listener` with the route each time the proxy settings settle or the stand-in
  // changes.
  void onChange(std::function<void(const ProxyRoute&)> listener);

 private:
  void tellListeners() const;

  ProxySettings& proxy_;
  std::optional<ProxyRoute> standIn_;
  RouteListeners listeners_;
};

}  // namespace netskim
