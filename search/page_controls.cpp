#include "search/page_controls.h"

#include "search/result_list.h"
#include "ui/readable_address.h"
#include "ui/twips.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>

namespace netskim {
namespace {

// Where a cell that shows an address readable keeps the address itself.
constexpr int kAddressRole = Qt::UserRole + 1;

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

class TipOnMouseMove : public QObject {
 public:
  TipOnMouseMove(QTreeWidget* list, const QString& tip) : QObject(list), list_(list), tip_(tip) {
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && list_->topLevelItemCount() > 0)
      list_->setToolTip(tip_);
    return false;
  }

 private:
  QTreeWidget* list_;
  QString tip_;
};

// The columns in sight, when the list is one that keeps them so.
void fitInSight(QTreeWidget* list) {
  if (auto* results = dynamic_cast<ResultList*>(list)) results->fitColumns();
}

}  // namespace

ResultList* makeReportList(QWidget* page, const QStringList& columns,
                           const std::vector<int>& columnWidths) {
  auto* list = new ResultList(page);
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
  // The list's own Ctrl+C copies only the current cell.
  auto* copy = new QAction(QStringLiteral("Copy"), list);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(copy, &QAction::triggered, list, [list] {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
      clipboard->setText(selectedRowsText(list));
  });
  list->addAction(copy);
  return list;
}

void onListOpen(QTreeWidget* list, std::function<void()> open) {
  new ListOpenFilter(list, std::move(open));
}

void showTipOnceListed(QTreeWidget* list, const QString& tip) { new TipOnMouseMove(list, tip); }

void setAddressCell(QTreeWidgetItem* row, int column, const QString& address) {
  row->setText(column, readableAddress(address));
  row->setData(column, kAddressRole, address);
}

QString cellText(const QTreeWidgetItem* row, int column) {
  const QVariant address = row->data(column, kAddressRole);
  return address.isValid() ? address.toString() : row->text(column);
}

QString selectedRowsText(const QTreeWidget* list) {
  QString text;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list->topLevelItem(i);
    if (!row->isSelected() || row->isHidden()) continue;
    for (int column = 0; column < list->columnCount(); ++column) {
      if (column > 0) text += QLatin1Char('\t');
      QString cell = cellText(row, column);
      for (QChar& c : cell)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
          c = QLatin1Char(' ');
      text += cell;
    }
    text += QLatin1Char('\n');
  }
  return text;
}

std::string typedText(const QLineEdit* box) { return box->text().toStdString(); }

void setColumnWidthTwips(QTreeWidget* list, int column, double twips) {
  list->setColumnWidth(column, twipsToPixels(twips));
}

void shareColumns(QTreeWidget* list, std::initializer_list<int> percentShares) {
  const int across = list->width() - 2 * list->frameWidth() -
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  int column = 0;
  for (int share : percentShares) list->setColumnWidth(column++, across * share / 100);
  fitInSight(list);
}

void splitColumnsInHalf(QTreeWidget* list) {
  const double half = pixelsToTwips(list->width()) / 2 - 50;
  setColumnWidthTwips(list, 0, half);
  setColumnWidthTwips(list, 1, half);
  fitInSight(list);
}

}  // namespace netskim
