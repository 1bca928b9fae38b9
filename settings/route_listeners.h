#pragma once

#include "net/proxy_route.h"

#include <functional>
#include <utility>
#include <vector>

namespace netskim {

// Those who asked to be told a route, told in the order they asked.
class RouteListeners {
 public:
  using Listener = std::function<void(const ProxyRoute&)>;

  void add(Listener listener) { listeners_.push_back(std::move(listener)); }
  void tell(const ProxyRoute& route) const {
    for (const Listener& listener : listeners_) listener(route);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace netskim
