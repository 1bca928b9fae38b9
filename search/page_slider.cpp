#include "search/page_slider.h"

#include "search/paging_window.h"

#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolTip>

#include <algorithm>

namespace netskim {
namespace {

class SliderValueTip : public QObject {
 public:
  explicit SliderValueTip(QSlider* slider) : QObject(slider), slider_(slider) {
    slider->installEventFilter(this);
    connect(slider, &QSlider::sliderMoved, this, [this](int position) {
      QToolTip::showText(QCursor::pos(), QString::number(position), slider_);
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The tool tip asks for its text as the mouse rests over the slider.
    if (event->type() == QEvent::ToolTip) slider_->setToolTip(QString::number(slider_->value()));
    return false;
  }

 private:
  QSlider* slider_;
};

class PageSlider : public QSlider {
 public:
  PageSlider(QWidget* page, QWidget* focusWhenDisabled)
      : QSlider(Qt::Horizontal, page), focusWhenDisabled_(focusWhenDisabled) {}

 protected:
  // Qt passes the focus of a widget being disabled on to the next one in the window's chain;
  // this one keeps it in its page.
  bool focusNextPrevChild(bool next) override {
    if (!isEnabled() && focusWhenDisabled_ && focusWhenDisabled_->isEnabled() &&
        focusWhenDisabled_->isVisible()) {
      focusWhenDisabled_->setFocus(Qt::OtherFocusReason);
      return true;
    }
    return QSlider::focusNextPrevChild(next);
  }

 private:
  QPointer<QWidget> focusWhenDisabled_;
};

}  // namespace

PagingWindow pagingWindow(const QSlider* slider) {
  return {slider->minimum(), slider->maximum(), slider->value()};
}

void showPagingWindow(QSlider* slider, const PagingWindow& window) {
  const QSignalBlocker quiet(slider);
  slider->setMaximum(window.maximum);
  slider->setMinimum(window.minimum);
  slider->setValue(window.value);
}

QSlider* makePageSlider(QWidget* page, SliderTip tip, QWidget* focusWhenDisabled) {
  auto* slider = new PageSlider(page, focusWhenDisabled);
  slider->setRange(1, 10);
  slider->setValue(1);
  slider->setPageStep(1);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setTracking(false);
  if (tip == SliderTip::ShowsPage) {
    slider->setToolTip(QString::number(slider->value()));
    new SliderValueTip(slider);
  }
  slider->setEnabled(false);
  return slider;
}

void resetToFirstWindow(QSlider* slider) {
  showPagingWindow(slider, {});
  slider->setEnabled(false);
}

void showPageLimit(QSlider* slider, const PageLimit& limit) {
  if (limit.enableSlider) slider->setEnabled(true);
  const QSignalBlocker quiet(slider);
  if (limit.sliderMaximum) {
    slider->setMaximum(*limit.sliderMaximum);
    return;
  }
  // A count that grew past the window's end as the pages were read (a live search reading on)
  // widens it again, as far as a window of ten pages goes, so that the next page is reached.
  const int widest = slider->minimum() + 9;
  if (!limit.enableSlider || slider->maximum() >= widest) return;
  const int pages = std::min(limit.pages, widest);
  if (pages > slider->maximum()) slider->setMaximum(pages);
}

void onPageChange(QSlider* slider, std::function<std::optional<int>()> pageLimit,
                  std::function<void()> fetchPage) {
  QObject::connect(slider, &QSlider::valueChanged, slider,
                   [slider, pageLimit = std::move(pageLimit), fetchPage = std::move(fetchPage)] {
                     showPagingWindow(slider,
                                      movePagingWindow(pagingWindow(slider), pageLimit()));
                     fetchPage();
                   });
}

}  // namespace netskim
