#pragma once

#include "gateway/instance_check.h"
#include "gateway/instance_list.h"
#include "gateway/search_options.h"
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

class QLabel;

namespace netskim {

class ProxySettings;
class SiteRoute;
class StatusPanels;

namespace gateway {
class Fetcher;
class GatewayServer;
}  // namespace gateway

// The address a user typed for an instance, as live search asks it: blanks trimmed, "http://"
// put before one that names no scheme ("127.0.0.1:8888"). Nothing when it is no http or https
// address with a host; an empty QUrl for an empty text (live search off).
std::optional<QUrl> instanceAddress(const QString& typed);
// The addresses of instances typed one after another, between blanks or commas, each as
// instanceAddress reads it: nothing when one of them is no address (`refused` then holds its
// text), none for an empty text (live search off).
std::optional<std::vector<QUrl>> instanceAddresses(const QString& typed,
                                                   QString* refused = nullptr);
// The addresses as the Live Search dialog shows them and the settings file keeps them.
QString addressesText(const std::vector<QUrl>& instances);
// The options as the gateway sends them.
gateway::SearchOptions searchOptionsOf(const LiveSearchOptions& options);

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

  bool isOn() const { return !instances_.empty(); }
  // The instance asked first while live search is on; empty while it is off.
  QUrl instance() const { return instances_.empty() ? QUrl() : instances_.front(); }
  // The instances asked, in order: a search goes to the first that answers.
  const std::vector<QUrl>& instances() const { return instances_; }
  // Turns live search on for `instance`, or off for an empty one, and stores it. Nothing when
  // stored; otherwise why not (live search is turned on or off all the same).
  std::optional<std::string> setInstance(const QUrl& instance);
  std::optional<std::string> setInstances(std::vector<QUrl> instances);
  // The options sent with every search; stored, and used from the next search on.
  const LiveSearchOptions& options() const { return options_; }
  std::optional<std::string> setOptions(const LiveSearchOptions& options);

  // Which instance answered, told in a panel of the status bar when it was not the first.
  void tellAnswersIn(StatusPanels& status);
  // The clock by which a failed instance is skipped (tests move their own).
  void setClock(gateway::InstanceList::Clock clock);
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
  // What the user is told of the instances answering.
  void answered(const QUrl& instance, const std::vector<QUrl>& before);

  std::vector<QUrl> instances_;
  LiveSearchOptions options_;
  gateway::InstanceList::Clock clock_;
  QLabel* answeredPanel_ = nullptr;
  std::unique_ptr<gateway::GatewayServer> gateway_;
  std::vector<QUrl> gatewayInstances_;
  LiveSearchOptions gatewayOptions_;
  std::vector<std::unique_ptr<gateway::GatewayServer>> retired_;
  QTimer retiring_;
  std::unique_ptr<gateway::Fetcher> checker_;
};

}  // namespace netskim
