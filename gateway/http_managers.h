#pragma once
// The HTTP client's managers that the gateway's own requests go through. A manager opens at
// most six connections to one server and queues the requests beyond, so that six answers that
// drip would hold up every other request to that server: a search behind six thumbnails that
// the instance's own picture proxy passes on slowly, say. Here no request waits in a queue:
// each manager is given at most six requests at a time, and one more manager is made when all
// are busy; those made so are let go once idle.

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QObject>
#include <memory>
#include <vector>

class QNetworkReply;
class QNetworkRequest;

namespace netskim::gateway {

class HttpManagers : public QObject {
 public:
  // The requests a manager is given at a time: the connections it opens to one server.
  static constexpr int kRequestsPerManager = 6;

  HttpManagers();
  ~HttpManagers() override;

  // Every request asked from then on goes through `proxy`.
  void setProxy(const QNetworkProxy& proxy);
  // Asks `request` of a manager that has a connection free for it at once. The reply is the
  // manager's (deleted with it); its caller deletes it when finished.
  QNetworkReply* get(const QNetworkRequest& request);

 private:
  struct Manager {
    std::unique_ptr<QNetworkAccessManager> network;
    int busy = 0;  // its requests not finished yet
  };
  Manager& freeManager();
  void finished(QNetworkAccessManager* network);

  std::vector<Manager> managers_;
  QNetworkProxy proxy_{QNetworkProxy::NoProxy};
};

}  // namespace netskim::gateway
