#include "ui/late_html_viewer.h"

#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWidget>

#include <functional>
#include <utility>

namespace netskim {

// An empty widget that says when it is first shown, and that the widget it is then given
// fills, whatever size the layout gives the place.
class ViewerPlace : public QWidget {
 public:
  ViewerPlace(QWidget* parent, std::function<void()> firstShown)
      : QWidget(parent), firstShown_(std::move(firstShown)) {}

  void fillWith(QWidget* filling) {
    filling_ = filling;
    filling_->setGeometry(rect());
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (firstShown_) std::exchange(firstShown_, nullptr)();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (filling_) filling_->setGeometry(rect());
  }

 private:
  std::function<void()> firstShown_;
  QPointer<QWidget> filling_;
};

LateHtmlViewer::LateHtmlViewer(HtmlViewerFactory factory, QWidget* parent)
    : factory_(std::move(factory)), place_(new ViewerPlace(parent, [this] { make(); })) {}

QWidget* LateHtmlViewer::widget() { return place_; }

void LateHtmlViewer::navigate(const QString& localPath) {
  if (viewer_)
    viewer_->navigate(localPath);
  else
    path_ = localPath;
}

void LateHtmlViewer::setSilent(bool silent) {
  if (viewer_)
    viewer_->setSilent(silent);
  else
    silent_ = silent;
}

void LateHtmlViewer::useRoute(const ProxyRoute& route) {
  if (viewer_)
    viewer_->useRoute(route);
  else
    route_ = route;
}

void LateHtmlViewer::make() {
  viewer_ = factory_(place_);
  QWidget* shown = viewer_->widget();
  shown->setAccessibleDescription(place_->accessibleDescription());
  place_->fillWith(shown);
  shown->show();
  // The route first: the browser takes it in before it fetches anything of the page.
  if (route_) viewer_->useRoute(*std::exchange(route_, std::nullopt));
  viewer_->setSilent(silent_);
  if (!path_.isEmpty()) viewer_->navigate(std::exchange(path_, QString()));
}

}  // namespace netskim
