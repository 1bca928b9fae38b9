#pragma once

#include "ui/html_viewer.h"

#include <QPointer>
#include <QString>

class QWebEnginePage;
class QWebEngineView;

namespace netskim {

// The production viewer: a QWebEngineView whose page shows no dialogs of its own when
// silent, and opens links with target "_blank" in a viewer window of their own.
class WebEngineViewer : public HtmlViewer {
 public:
  explicit WebEngineViewer(QWidget* parent);
  QWidget* widget() override;
  void navigate(const QString& localPath) override;
  void setSilent(bool silent) override;
  // Through Qt's application proxy, which the embedded browser reads; the program's own
  // sockets never do.
  void useRoute(const ProxyRoute& route) override;
  QWebEngineView* view() const { return view_; }

  static HtmlViewerFactory factory();

 private:
  QWebEngineView* view_;
  // While the browser takes in a new proxy, what the viewer is sent to waits for it.
  QPointer<QWebEnginePage> proxyProbe_;
  QString waitingPath_;
};

}  // namespace netskim
