#include "app/tab_strip.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTabWidgetFrame>

#include <cmath>
#include <utility>

namespace netskim {
namespace {

// The window's captions share 601 pixels: tabs a little narrower than the style's own let them
// all show, drawn as the style draws them.
class CompactTabStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_TabBarTabHSpace ? value * 2 / 3 : value;
  }
};

}  // namespace

TabStrip::TabStrip(QWidget* parent, double tabRowShare)
    : QWidget(parent), tabs_(new QTabBar(this)), tabRowShare_(tabRowShare) {
  setObjectName(QStringLiteral("TabStrip1"));
  tabs_->setObjectName(QStringLiteral("TabStrip1Tabs"));
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  auto* compact = new CompactTabStyle;
  compact->setParent(tabs_);
  tabs_->setStyle(compact);
  tabs_->setUsesScrollButtons(false);
  // A cut caption says less than a smaller font: the layout makes the font fit instead.
  tabs_->setElideMode(Qt::ElideNone);
}

void TabStrip::addTab(const QString& caption, const QString& tag) {
  const int index = tabs_->addTab(caption);
  tabs_->setTabData(index, tag);
  placeTabRow();
}

QString TabStrip::selectedTag() const {
  const int index = tabs_->currentIndex();
  return index < 0 ? QString() : tabs_->tabData(index).toString();
}

bool TabStrip::captionsFit() const {
  // The tabs at the widths their captions ask for, side by side.
  const QSize row = tabs_->sizeHint();
  return row.width() <= width() &&
         row.height() <= static_cast<int>(std::lround(height() * tabRowShare_));
}

void TabStrip::onPointerOverTab(std::function<void(int index)> handler) {
  pointerOverTab_ = std::move(handler);
  // Moves of the pointer with no button held come to the row only when it asks for them.
  tabs_->setMouseTracking(true);
  tabs_->installEventFilter(this);
}

bool TabStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabs_ && pointerOverTab_) {
    int under = tabUnderPointer_;
    if (event->type() == QEvent::MouseMove)
      under = tabs_->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    else if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter)
      under = tabs_->tabAt(static_cast<QHoverEvent*>(event)->position().toPoint());
    else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
      under = -1;
    if (std::exchange(tabUnderPointer_, under) != under && under >= 0) pointerOverTab_(under);
  }
  return QWidget::eventFilter(watched, event);
}

void TabStrip::placeTabRow() {
  tabs_->setGeometry(0, 0, width(), tabs_->sizeHint().height());
  update();
}

// The layout gives the strip a new font after its new size: the row follows the font too, or
// it would keep the height of the old one.
void TabStrip::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) placeTabRow();
}

void TabStrip::resizeEvent(QResizeEvent*) { placeTabRow(); }

void TabStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  const int top = tabs_->height();
  frame.rect = QRect(0, top - 1, width(), height() - top + 1);
  frame.tabBarSize = tabs_->sizeHint();
  frame.shape = QTabBar::RoundedNorth;
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}  // namespace netskim
