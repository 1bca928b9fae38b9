#pragma once

#include "ui/html_viewer.h"

#include <QString>

#include <memory>
#include <optional>

namespace netskim {

class ViewerPlace;

// A viewer made only when its place is first shown. The embedded browser is most of what a
// start costs in time and memory, and a run that never shows the viewer needs none of it.
// Until then the place stands where the viewer goes (the layout places and scales it) and
// keeps what the viewer was told: the last page, silent mode and the last route, all handed
// to the viewer once it is made. When the place is first shown it says "Loading the image
// viewer..." on the page's white, and the viewer is made once that is on the screen, so the
// tab appears at once and the browser's loading takes its moment after it. The viewer's
// widget fills the place and takes its accessible description. When the place is likely to
// be shown soon (prepare), the viewer is made at once, hidden with its place, so that the
// browser has started and the page has loaded by the time the place is shown.
class LateHtmlViewer : public HtmlViewer {
 public:
  // The place is made at once, a child of `parent`; the viewer goes with it.
  LateHtmlViewer(HtmlViewerFactory factory, QWidget* parent);

  // The place, from the start: the viewer's widget goes into it.
  QWidget* widget() override;
  void navigate(const QString& localPath) override;
  void setSilent(bool silent) override;
  void useRoute(const ProxyRoute& route) override;
  // Makes the viewer now, before its place is shown; nothing once it is made.
  void prepare();

  // The viewer made from the factory; none before the place was first shown and painted.
  HtmlViewer* viewer() const { return viewer_.get(); }

 private:
  void make();

  HtmlViewerFactory factory_;
  ViewerPlace* place_;
  std::unique_ptr<HtmlViewer> viewer_;
  QString path_;
  bool silent_ = false;
  std::optional<ProxyRoute> route_;
};

}  // namespace netskim
