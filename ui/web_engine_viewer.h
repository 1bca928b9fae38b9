#pragma once

#include "ui/html_viewer.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>

class QWebEnginePage;
class QWebEngineView;

namespace netskim {

// The production viewer: a QWebEngineView whose page shows no dialogs of its own when
// silent, and opens links with target "_blank" in a viewer window of their own. It is built
// into a module of its own, the one part of the program that links the embedded browser,
// and the program loads it when the image tab is first shown (app/web_viewer_module.h).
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

 private:
  QWebEngineView* view_;
  // While the browser takes in a new proxy, what the viewer is sent to waits for it.
  QPointer<QWebEnginePage> proxyProbe_;
  QString waitingPath_;
};

// The module's one export, found by its unmangled name: a new viewer, a child of `parent`,
// that the caller owns.
using MakeWebViewer = HtmlViewer*(QWidget* parent);
inline constexpr char kMakeWebViewerSymbol[] = "netskim_make_web_viewer";

}  // namespace netskim

extern "C" Q_DECL_EXPORT netskim::HtmlViewer* netskim_make_web_viewer(QWidget* parent);
