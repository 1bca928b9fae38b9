#include "search/page_controls.h"

#include "app/twips.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolTip>
#include <QTreeWidget>

namespace netskim {
namespace {

// A page slider tells the page it points at: as its tool tip while the mouse is over it,
// and as a tip beside the thumb while it is dragged.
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

class ListOpenFilter : public QObject {
 public:
  ListOpenFilter(QTreeWidget* list, std::function<void()> open)
      : QObject(list), list_(list), viewport_(list->viewport()), open_(std::move(open)) {
    list->installEventFilter(this);
    viewport_->installEventFilter(this);
  }

 protected:
  // Looks at the event's type before anything else: while the list is torn down its parts
  // still send events here, and nothing of the list may be called then.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick && watched == viewport_) {
      open_();
    } else if (event->type() == QEvent::KeyPress && watched == list_) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        open_();
        return true;
      }
    }
    return false;
  }

 private:
  QObject* list_;
  QObject* viewport_;
  std::function<void()> open_;
};

}  // namespace

QLabel* addLabel(QWidget* page, const char* name, const QString& text, TwipsBox box) {
  return placeInTwips(new QLabel(text, page), name, box);
}

QLineEdit* addEntryBox(QWidget* page, const char* name, QLabel* label, TwipsBox box) {
  auto* entry = placeInTwips(new QLineEdit(page), name, box);
  // Screen readers and UI automation find the box by its label.
  if (label) label->setBuddy(entry);
  return entry;
}

QPushButton* addButton(QWidget* page, const char* name, const QString& caption, TwipsBox box) {
  auto* button = placeInTwips(new QPushButton(caption, page), name, box);
  button->setAutoDefault(false);
  return button;
}

QComboBox* addDropDownList(QWidget* page, const char* name, TwipsBox box) {
  auto* list = placeInTwips(new QComboBox(page), name, box);
  list->setEditable(false);
  return list;
}

QTreeWidget* addReportList(QWidget* page, const char* name, const QStringList& columns,
                           std::initializer_list<int> columnWidths, TwipsBox box) {
  auto* list = placeInTwips(new QTreeWidget(page), name, box);
  list->setColumnCount(static_cast<int>(columns.size()));
  list->setHeaderLabels(columns);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->header()->setStretchLastSection(false);
  int column = 0;
  for (int width : columnWidths) setColumnWidthTwips(list, column++, width);
  return list;
}

QSlider* addPageSlider(QWidget* page, const char* name, TwipsBox box) {
  auto* slider = placeInTwips(new QSlider(Qt::Horizontal, page), name, box);
  slider->setRange(1, 10);
  slider->setValue(1);
  slider->setPageStep(1);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  // A page is fetched when the thumb is let go, not for every page it passes.
  slider->setTracking(false);
  slider->setToolTip(QString::number(slider->value()));
  new SliderValueTip(slider);
  // Nothing to page through before a first search has found several result pages.
  slider->setEnabled(false);
  return slider;
}

void onListOpen(QTreeWidget* list, std::function<void()> open) {
  new ListOpenFilter(list, std::move(open));
}

void setColumnWidthTwips(QTreeWidget* list, int column, double twips) {
  list->setColumnWidth(column, twipsToPixels(twips));
}

}  // namespace netskim
