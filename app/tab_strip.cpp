#include "app/tab_strip.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace netskim {

TabStrip::TabStrip(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)) {
  setObjectName(QStringLiteral("TabStrip1"));
  tabs_->setObjectName(QStringLiteral("TabStrip1Tabs"));
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
}

void TabStrip::addTab(const QString& caption, const QString& tag) {
  const int index = tabs_->addTab(caption);
  tabs_->setTabData(index, tag);
}

QString TabStrip::selectedTag() const {
  const int index = tabs_->currentIndex();
  return index < 0 ? QString() : tabs_->tabData(index).toString();
}

void TabStrip::resizeEvent(QResizeEvent*) {
  tabs_->setGeometry(0, 0, width(), tabs_->sizeHint().height());
}

void TabStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  const int top = tabs_->sizeHint().height();
  frame.rect = QRect(0, top - 1, width(), height() - top + 1);
  frame.tabBarSize = tabs_->sizeHint();
  frame.shape = QTabBar::RoundedNorth;
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}  // namespace netskim
