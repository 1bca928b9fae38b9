#include "app/live_search.h"

#include "gateway/gateway_server.h"
#include "settings/proxy_settings.h"
#include "settings/site_route.h"
#include "ui/status_panels.h"

#include <QHostAddress>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>

namespace netskim {
namespace {

quint16 portOf(const QUrl& instance) {
  return static_cast<quint16>(instance.port(instance.scheme() == QLatin1StringView("https") ? 443
                                                                                            : 80));
}

// The addresses the gateway may reach: public ones, and the instance the user named wherever
// it stands (an instance on this machine or the local network is the usual case).
gateway::AddressPolicy reachableFor(const std::vector<QUrl>& instances) {
  gateway::AddressPolicy reachable;
  for (const QUrl& instance : instances)
    reachable.allowName(instance.host(QUrl::FullyEncoded), portOf(instance));
  return reachable;
}

// An address as a message names it: whole, or its start when it would not fit a box.
QString shownAddress(const QString& address) {
  constexpr qsizetype kShown = 120;
  if (address.size() <= kShown) return address;
  return address.left(kShown) + QStringLiteral("...");
}

// Who the gateway's failures are told as: the instance, or the instances.
std::string answersFor(const std::vector<QUrl>& instances) {
  if (instances.size() == 1)
    return "The search instance " + instances.front().toDisplayString().toStdString();
  return "The search instances";
}

// The option's name and its default, for a stored value that cannot be read back.
QString optionNotice(const std::string& key) {
  if (key == "Language") return QStringLiteral("language (the instance's default is used)");
  if (key == "TimeRange") return QStringLiteral("time range (any time is used)");
  return QStringLiteral("safe search (the instance's default is used)");
}

}  // namespace

std::optional<std::vector<QUrl>> instanceAddresses(const QString& typed, QString* refused) {
  std::vector<QUrl> addresses;
  static const QRegularExpression between(QStringLiteral("[\\s,]+"));
  for (const QString& each : typed.split(between, Qt::SkipEmptyParts)) {
    const std::optional<QUrl> address = instanceAddress(each);
    if (!address || address->isEmpty()) {
      if (refused) *refused = each;
      return std::nullopt;
    }
    addresses.push_back(*address);
  }
  return addresses;
}

QString addressesText(const std::vector<QUrl>& instances) {
  QStringList texts;
  for (const QUrl& each : instances) texts << QString::fromUtf8(each.toEncoded());
  return texts.join(QLatin1Char(' '));
}

gateway::SearchOptions searchOptionsOf(const LiveSearchOptions& options) {
  gateway::SearchOptions sent;
  sent.language = options.language;
  sent.timeRange = std::string(timeRangeWord(options.timeRange));
  switch (options.safeSearch) {
    case LiveSearchOptions::SafeSearch::InstanceDefault: break;
    case LiveSearchOptions::SafeSearch::Off: sent.safeSearch = 0; break;
    case LiveSearchOptions::SafeSearch::Moderate: sent.safeSearch = 1; break;
    case LiveSearchOptions::SafeSearch::Strict: sent.safeSearch = 2; break;
  }
  return sent;
}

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
  options_ = stored.options;
  QStringList unreadable;
  for (const auto& [key, value] : stored.unreadable) {
    unreadable << QStringLiteral("The live search %1 in %2 cannot be read back: \"%3\"")
                      .arg(optionNotice(key), file,
                           shownAddress(QString::fromUtf8(value)));
  }
  const std::optional<QString> optionsTold =
      unreadable.isEmpty() ? std::nullopt
                           : std::optional<QString>(unreadable.join(QStringLiteral("\r\n")));
  if (stored.address.empty()) return optionsTold;
  const QString address = QString::fromLatin1(stored.address);
  std::optional<QString> told;
  if (stored.tooLong) {
    told = QStringLiteral("The live search address in %1 is longer than the %2 characters that "
                          "live search keeps:\r\n%3")
               .arg(file, QString::number(kLongestInstanceAddress), shownAddress(address)) +
           off;
  } else if (const std::optional<std::vector<QUrl>> usable = instanceAddresses(address);
             !usable || usable->empty()) {
    told = QStringLiteral("The live search address in %1 is no http:// or https:// address of "
                          "an instance:\r\n%2")
               .arg(file, shownAddress(address)) +
           off;
  } else {
    instances_ = *usable;
    if (!startGateway()) instances_.clear();
  }
  if (told && optionsTold) return *told + QStringLiteral("\r\n") + *optionsTold;
  return told ? told : optionsTold;
}

std::optional<std::string> LiveSearch::setInstance(const QUrl& instance) {
  return setInstances(instance.isEmpty() ? std::vector<QUrl>{} : std::vector<QUrl>{instance});
}

std::optional<std::string> LiveSearch::setInstances(std::vector<QUrl> instances) {
  instances_ = std::move(instances);
  if (isOn() && !startGateway()) instances_.clear();
  if (!isOn()) {
    sites_.standIn(std::nullopt);
    if (answeredPanel_) answeredPanel_->clear();
  }
  std::string stored;
  for (const QUrl& each : instances_) {
    if (!stored.empty()) stored += ' ';
    stored += each.toEncoded().toStdString();
  }
  return store_.write(stored);
}

std::optional<std::string> LiveSearch::setOptions(const LiveSearchOptions& options) {
  options_ = options;
  if (isOn()) startGateway();
  return store_.writeOptions(options);
}

void LiveSearch::tellAnswersIn(StatusPanels& status) {
  answeredPanel_ = new QLabel(&status);
  answeredPanel_->setObjectName(QStringLiteral("instancePanel"));
  answeredPanel_->setTextFormat(Qt::PlainText);
  answeredPanel_->setAccessibleDescription(QStringLiteral("The search instance that answered"));
  status.addWidget(answeredPanel_, 2);
}

void LiveSearch::setClock(gateway::InstanceList::Clock clock) {
  clock_ = std::move(clock);
  if (gateway_) gateway_->setClock(clock_);
}

void LiveSearch::answered(const QUrl& instance, const std::vector<QUrl>& before) {
  if (!answeredPanel_) return;
  if (before.empty()) {
    answeredPanel_->clear();
    answeredPanel_->setAccessibleName(QString());
    return;
  }
  QStringList others;
  for (const QUrl& each : before) others << each.toDisplayString();
  const QString last = others.takeLast();
  const QString passed =
      others.isEmpty() ? last : others.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
  const QString text = QStringLiteral("The search instance %1 answered; %2 did not.")
                           .arg(instance.toDisplayString(), passed);
  answeredPanel_->setText(text);
  answeredPanel_->setAccessibleName(text);
}

bool LiveSearch::startGateway() {
  if (gateway_ && (gatewayInstances_ != instances_ || gatewayOptions_ != options_)) {
    // Searches that went to it finish there; it goes once they are done.
    retired_.push_back(std::move(gateway_));
    retiring_.start();
  }
  if (!gateway_) {
    gateway::RelayLimits limits;
    limits.reachable = reachableFor(instances_);
    auto made = std::make_unique<gateway::GatewayServer>(instances_.front(),
                                                         sites::SiteHosts(endpoints_), limits);
    made->setPassesOn(false);
    made->useRoute(proxy_.route());
    made->setInstances(instances_);
    made->setSearchOptions(searchOptionsOf(options_));
    if (clock_) made->setClock(clock_);
    made->onInstanceAnswered(
        [this](const QUrl& instance, const std::vector<QUrl>& before) {
          answered(instance, before);
        });
    if (!made->listen(0)) {
      std::fprintf(stderr, "netskim: live search cannot listen on 127.0.0.1: %s\n",
                   qPrintable(made->errorString()));
      return false;
    }
    gateway_ = std::move(made);
    gatewayInstances_ = instances_;
    gatewayOptions_ = options_;
  }
  sites_.standIn(ProxyRoute{.switchText = "on",
                             .host = "127.0.0.1",
                             .port = gateway_->port(),
                             .answersFor = answersFor(instances_)});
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
  checker_->setReachable(reachableFor({instance}));
  gateway::checkInstance(instance, *checker_, gateway::FetchLimits{}, std::move(done));
}

}  // namespace netskim
