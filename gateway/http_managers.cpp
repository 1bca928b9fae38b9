/*
 * Spreads requests over several network managers by counting the unfinished ones of each. get()
 * takes the first manager with room and ties the reply's end to finished(), which lowers the count
 * and drops an idle extra manager.
 */
#include "gateway/http_managers.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace netskim::gateway {

HttpManagers::HttpManagers() { freeManager(); }

HttpManagers::~HttpManagers() = default;

void HttpManagers::setProxy(const QNetworkProxy& proxy) {
  proxy_ = proxy;
  for (Manager& manager : managers_) manager.network->setProxy(proxy);
}

HttpManagers::Manager& HttpManagers::freeManager() {
  const auto free = std::find_if(managers_.begin(), managers_.end(), [](const Manager& each) {
    return each.busy < kRequestsPerManager;
  });
  // With counts of 6 and 2 the second manager is taken; with 6 and 6 a third is made. The
  // reference lasts only until managers_ next grows or shrinks.
  if (free != managers_.end()) return *free;
  Manager& made = managers_.emplace_back();
  made.network = std::make_unique<QNetworkAccessManager>();
  made.network->setProxy(proxy_);
  return made;
}

QNetworkReply* HttpManagers::get(const QNetworkRequest& request) {
  Manager& manager = freeManager();
  ++manager.busy;
  QNetworkReply* reply = manager.network->get(request);
  // The lambda keeps this pointer, not the Manager's address, because entries move within the
  // vector while the network object stays put.
  QNetworkAccessManager* network = manager.network.get();
  // Once, also when the request is aborted (at once then).
  connect(reply, &QNetworkReply::finished, this, [this, network] { finished(network); });
  return reply;
}

void HttpManagers::finished(QNetworkAccessManager* network) {
  const auto found = std::find_if(managers_.begin(), managers_.end(), [&](const Manager& each) {
    return each.network.get() == network;
  });
  if (found == managers_.end()) return;
  --found->busy;
  // The first manager stays even when idle, so the list never empties.
  if (found->busy > 0 || found == managers_.begin()) return;
  // Its replies are deleted with it, later, once the one finishing now has been handled.
  found->network.release()->deleteLater();
  managers_.erase(found);
}

}  // namespace netskim::gateway
