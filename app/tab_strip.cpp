#include "app/tab_strip.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTabWidgetFrame>

namespace netskim {
namespace {

// Five captions share 601 pixels: tabs a little narrower than the style's own let them all
// show, drawn as the style draws them.
class CompactTabStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_TabBarTabHSpace ? value * 2 / 3 : value;
  }
};

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)) {
  setObjectName(QStringLiteral("TabStrip1"));
  tabs_->setObjectName(QStringLiteral("TabStrip1Tabs"));
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  auto* compact = new CompactTabStyle;
  compact->setParent(tabs_);
  tabs_->setStyle(compact);
  tabs_->setUsesScrollButtons(false);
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
