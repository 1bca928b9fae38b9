#pragma once

#include "net/proxy_route.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace netskim {

// The embedded HTML viewer of the image tab: shows local files by their full path.
class HtmlViewer {
 public:
  virtual ~HtmlViewer() = default;
  virtual QWidget* widget() = 0;
  virtual void navigate(const QString& localPath) = 0;
  // Silent: no dialogs of the viewer's own (script alerts, error pages).
  virtual void setSilent(bool silent) = 0;
  // The viewer fetches a page's pictures itself: it goes the way the sockets go, through the
  // proxy while the route says so and directly otherwise.
  virtual void useRoute(const ProxyRoute& route) = 0;
};

using HtmlViewerFactory = std::function<std::unique_ptr<HtmlViewer>(QWidget* parent)>;

}  // namespace netskim
