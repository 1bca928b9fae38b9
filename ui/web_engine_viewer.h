#pragma once

#include "ui/html_viewer.h"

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
  QWebEngineView* view() const { return view_; }

  static HtmlViewerFactory factory();

 private:
  QWebEngineView* view_;
};

}  // namespace netskim
