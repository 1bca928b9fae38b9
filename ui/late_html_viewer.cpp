#include "ui/late_html_viewer.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace netskim {

// An empty widget that, when it is first shown, says that the viewer is on its way, and once
// that has been painted asks for the viewer; the widget it is then given fills it, whatever
// size the layout gives the place.
class ViewerPlace : public QWidget {
 public:
  ViewerPlace(QWidget* parent, std::function<void()> firstPainted)
      : QWidget(parent), firstPainted_(std::move(firstPainted)) {}

  void fillWith(QWidget* filling) {
    // Made before the place was shown, the viewer needs no word that it is on its way.
    firstPainted_ = nullptr;
    if (waiting_) {
      // Its last events (it is being destroyed) are none of the filter's business.
      waiting_->removeEventFilter(this);
      delete waiting_;
    }
    filling_ = filling;
    filling_->setGeometry(rect());
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (!firstPainted_ || waiting_) return;
    // The page's own white, so that the viewer's blank page takes its place without a flash.
    waiting_ = new QLabel(QStringLiteral("Loading the image viewer..."), this);
    waiting_->setAlignment(Qt::AlignCenter);
    waiting_->setBackgroundRole(QPalette::Base);
    waiting_->setForegroundRole(QPalette::PlaceholderText);
    waiting_->setAutoFillBackground(true);
    waiting_->setGeometry(rect());
    waiting_->installEventFilter(this);
    waiting_->show();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Painting ends with the window's pixels handed to the screen; the viewer is made on the
    // next turn of the event loop, after them.
    if (watched == waiting_ && event->type() == QEvent::Paint && firstPainted_)
      QTimer::singleShot(0, this, std::exchange(firstPainted_, nullptr));
    return QWidget::eventFilter(watched, event);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (filling_) filling_->setGeometry(rect());
    if (waiting_) waiting_->setGeometry(rect());
  }

 private:
  std::function<void()> firstPainted_;
  QPointer<QLabel> waiting_;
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

void LateHtmlViewer::prepare() {
  if (!viewer_) make();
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
