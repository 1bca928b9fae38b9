#include "app/live_search.h"

#include "gateway/gateway_server.h"
#include "settings/proxy_settings.h"
#include "settings/site_route.h"

#include <QHostAddress>
#include <cstdio>

namespace netskim {
namespace {

quint16 portOf(const QUrl& instance) {
  return static_cast<quint16>(instance.port(instance.scheme() == QLatin1StringView("https") ? 443
                                                                                            : 80));
}

// The addresses the gateway may reach: public ones, and the instance the user named wherever
// it stands (an instance on this machine or the local network is the usual case).
gateway::AddressPolicy reachableFor(const QUrl& instance) {
  gateway::AddressPolicy reachable;
  reachable.allowName(instance.host(QUrl::FullyEncoded), portOf(instance));
  return reachable;
}

// An address as a message names it: whole, or its start when it would not fit a box.
QString shownAddress(const QString& address) {
  constexpr qsizetype kShown = 120;
  if (address.size() <= kShown) return address;
  return address.left(kShown) + QStringLiteral("...");
}

}  // namespace

std::optional<QUrl> instanceAddress(const QString& typed) {
  QString text = typed.trimmed();
  if (text.isEmpty()) return QUrl();
  if (!text.contains(QLatin1StringView("://"))) text.prepend(QLatin1StringView("http://"));
  const QUrl address(text, QUrl::StrictMode);
  const QString scheme = address.scheme();
  if (!address.isValid() || address.host().isEmpty() ||
      (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))) {
    return std::nullopt;
  }
  return address;
}

LiveSearch::LiveSearch(std::string settingsDirectory, const Endpoints& endpoints,
                       ProxySettings& proxy, SiteRoute& sites)
    : store_(std::move(settingsDirectory)), endpoints_(endpoints), proxy_(proxy), sites_(sites) {
  // The gateway's own requests follow the user's proxy as its settings settle.
  proxy_.onRouteSettled([this](const ProxyRoute& route) {
    if (gateway_) gateway_->useRoute(route);
    if (checker_) checker_->useRoute(route);
  });
  retiring_.setInterval(1000);
  connect(&retiring_, &QTimer::timeout, this, [this] { dropIdleGateways(); });
}

LiveSearch::~LiveSearch() = default;

std::optional<QString> LiveSearch::loadAtStartUp() {
  const LiveSearchStore::Stored stored = store_.stored();
  const QString file = QString::fromStdString(store_.filePath());
  const QString off = QStringLiteral("\r\nLive search is off: searches go to the sites.");
  if (!stored.readError.empty()) {
    return QStringLiteral("The live search setting could not be read from %1:\r\n%2")
               .arg(file, QString::fromStdString(stored.readError)) +
           off;
  }
  if (stored.address.empty()) return std::nullopt;
  const QString address = QString::fromLatin1(stored.address);
  if (stored.tooLong) {
    return QStringLiteral("The live search address in %1 is longer than the %2 characters that "
                          "live search keeps:\r\n%3")
               .arg(file, QString::number(kLongestInstanceAddress), shownAddress(address)) +
           off;
  }
  const std::optional<QUrl> usable = instanceAddress(address);
  if (!usable || usable->isEmpty()) {
    return QStringLiteral("The live search address in %1 is no http:// or https:// address of "
                          "an instance:\r\n%2")
               .arg(file, shownAddress(address)) +
           off;
  }
  instance_ = *usable;
  if (!startGateway()) instance_.clear();
  return std::nullopt;
}

std::optional<std::string> LiveSearch::setInstance(const QUrl& instance) {
  instance_ = instance;
  if (isOn() && !startGateway()) instance_.clear();
  if (!isOn()) sites_.standIn(std::nullopt);
  return store_.write(instance.toEncoded().toStdString());
}

bool LiveSearch::startGateway() {
  if (gateway_ && gatewayInstance_ != instance_) {
    // Searches that went to it finish there; it goes once they are done.
    retired_.push_back(std::move(gateway_));
    retiring_.start();
  }
  if (!gateway_) {
    gateway::RelayLimits limits;
    limits.reachable = reachableFor(instance_);
    auto made = std::make_unique<gateway::GatewayServer>(instance_, sites::SiteHosts(endpoints_),
                                                         limits);
    made->setPassesOn(false);
    made->useRoute(proxy_.route());
    if (!made->listen(0)) {
      std::fprintf(stderr, "netskim: live search cannot listen on 127.0.0.1: %s\n",
                   qPrintable(made->errorString()));
      return false;
    }
    gateway_ = std::move(made);
    gatewayInstance_ = instance_;
  }
  sites_.standIn(ProxyRoute{"on", "127.0.0.1", gateway_->port()});
  return true;
}

void LiveSearch::dropIdleGateways() {
  std::erase_if(retired_, [](const auto& retired) { return retired->openConnections() == 0; });
  if (retired_.empty()) retiring_.stop();
}

void LiveSearch::check(const QUrl& instance, std::function<void(gateway::InstanceCheck)> done) {
  if (!checker_) {
    checker_ = std::make_unique<gateway::Fetcher>();
    checker_->useRoute(proxy_.route());
  }
  checker_->setReachable(reachableFor(instance));
  gateway::checkInstance(instance, *checker_, gateway::FetchLimits{}, std::move(done));
}

}  // namespace netskim
