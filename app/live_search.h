#pragma once

#include "gateway/instance_check.h"
#include "settings/live_search_store.h"
#include "common/endpoints.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace netskim {

class ProxySettings;
class SiteRoute;

namespace gateway {
class Fetcher;
class GatewayServer;
}  // namespace gateway

// The address a user typed for an instance, as live search asks it: blanks trimmed, "http://"
// put before one that names no scheme ("127.0.0.1:8888"). Nothing when it is no http or https
// address with a host; an empty QUrl for an empty text (live search off).
std::optional<QUrl> instanceAddress(const QString& typed);

// The longest address live search keeps, in characters as stored (encoded).
inline constexpr qsizetype kLongestInstanceAddress = LiveSearchStore::kLongestInstance;

// Live search: the four search tabs and the gallery's pictures go to a metasearch instance
// through a gateway of the program's own, which it runs in-process on a loopback port of its
// own (127.0.0.1, one the system gives), whatever the proxy switch says; the gateway's own
// requests go through the user's proxy while the switch is on. The instance's address is kept
// in Netskim.ini, and live search is on while it names one. The gateway is made when live
// search is first turned on, so that a start-up without it costs nothing more; a change takes
// hold at the next search, while a search under way finishes the way it started.
class LiveSearch : public QObject {
 public:
  LiveSearch(std::string settingsDirectory, const Endpoints& endpoints, ProxySettings& proxy,
             SiteRoute& sites);
  ~LiveSearch() override;

  // Start-up: a stored address turns live search on. A stored setting that cannot be used
  // (unreadable, too long, no address) leaves it off, and what to tell the user is returned.
  std::optional<QString> loadAtStartUp();

  bool isOn() const { return !instance_.isEmpty(); }
  // The instance asked while live search is on; empty while it is off.
  const QUrl& instance() const { return instance_; }
  // Turns live search on for `instance`, or off for an empty one, and stores it. Nothing when
  // stored; otherwise why not (live search is turned on or off all the same).
  std::optional<std::string> setInstance(const QUrl& instance);
  // The settings file the address is kept in.
  std::string settingsFile() const { return store_.filePath(); }

  // Asks `instance` for one JSON search as live search would ask it (through the user's proxy
  // while the switch is on), for the Live Search dialog's Test; `done` is called once.
  void check(const QUrl& instance, std::function<void(gateway::InstanceCheck)> done);

  // The gateway of the instance now asked; none before live search was first turned on.
  gateway::GatewayServer* gateway() const { return gateway_.get(); }

 private:
  // Makes the gateway for the instance, unless it is the one made already.
  bool startGateway();
  // Drops the gateways of instances no longer asked once nothing goes through them.
  void dropIdleGateways();

  LiveSearchStore store_;
  const Endpoints& endpoints_;
  ProxySettings& proxy_;
  SiteRoute& sites_;
  QUrl instance_;
  std::unique_ptr<gateway::GatewayServer> gateway_;
  QUrl gatewayInstance_;
  std::vector<std::unique_ptr<gateway::GatewayServer>> retired_;
  QTimer retiring_;
  std::unique_ptr<gateway::Fetcher> checker_;
};

}  // namespace netskim
