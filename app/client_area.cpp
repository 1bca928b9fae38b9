#include "app/client_area.h"

namespace netskim {

void ClientArea::dockAlongTop(QWidget* bar, TwipsBox designed) {
  top_ = bar;
  bar->setGeometry(twipsRect(designed.left, designed.top, designed.width, designed.height));
  topHeight_ = bar->height();
}

void ClientArea::dockAlongBottom(QWidget* bar, TwipsBox designed) {
  bottom_ = bar;
  bar->setGeometry(twipsRect(designed.left, designed.top, designed.width, designed.height));
  bottomHeight_ = bar->height();
}

void ClientArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeBars();
}

void ClientArea::placeBars() {
  if (top_) top_->setGeometry(0, 0, width(), topHeight_);
  if (bottom_) bottom_->setGeometry(0, height() - bottomHeight_, width(), bottomHeight_);
}

}  // namespace netskim
