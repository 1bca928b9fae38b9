#pragma once
// One client connection of the demo server: collects the request head, answers once, closes.

#include <QObject>
#include <QTimer>
#include <string>
#include <string_view>

class QTcpSocket;

namespace netskim::demo {

class SiteTable;

class DemoConnection : public QObject {
  Q_OBJECT

 public:
  // Takes ownership of `socket`; the connection deletes itself once the socket is closed.
  DemoConnection(QTcpSocket* socket, const SiteTable& sites, bool logging, QObject* parent);

 private:
  void readRequest();
  void answer(const std::string& response, std::string_view head);

  QTcpSocket* socket_;
  const SiteTable& sites_;
  bool logging_;
  bool answered_ = false;
  std::string received_;
  QTimer idleTimer_;
};

}  // namespace netskim::demo
