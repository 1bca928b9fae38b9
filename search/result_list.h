#pragma once

#include "search/cell_order.h"
#include "search/filter_bar.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QPointer>
#include <QTreeWidget>

#include <optional>
#include <vector>

class QItemSelection;

namespace netskim {


// A row of a result list. It knows its place in the site's order and keeps what sorting and
// filtering read from its texts until a text changes.
class ResultRow final : public QTreeWidgetItem {
 public:
  ResultRow(const QStringList& texts, int siteIndex);

  int siteIndex() const { return siteIndex_; }
  bool operator<(const QTreeWidgetItem& other) const override;
  void setData(int column, int role, const QVariant& value) override;

 private:
  friend class ResultList;
  struct Key {
    CellOrder order;
    QCollatorSortKey text;
  };
  const Key& key(int column, const QCollator& collator) const;
  // Whether a column's shown text, folded, holds `foldedText`.
  bool holds(const QString& foldedText) const;

  int siteIndex_;
  bool filteredOut_ = false;
  mutable std::vector<std::optional<Key>> keys_;
  mutable std::optional<QStringList> filterTexts_;
};

// The result list every tab with a list shows. A click on a column's header (or Ctrl+1 to
// Ctrl+9 for the first nine columns) sorts its rows by that column ascending, then
// descending, then puts back the site's order, which every new page of results starts in.
// Texts sort by Unicode collation, case folded, with numbers in them as numbers; sizes and
// numbers by their value, before texts; empty cells and dashes last either way. The rows move
// as themselves, so selection, the keyboard's place and the screen reader follow them.
//
// A filter (the box showFilter shows below the rows) hides the rows that hold its text in no
// column; rows added later meet it too. Sorting and filtering read the text each row shows.
// The columns are kept in sight: after the tab's start-up widths, and after every resize
// and font change, they fit the list's width, none narrower than its header's text.
class ResultList : public QTreeWidget {
 public:
  explicit ResultList(QWidget* page);
  ~ResultList() override;

  // Adds a row after the rows the list holds: the next in the site's order.
  ResultRow* addRow(const QStringList& texts);
  // The row's place in the site's order, from 0 (its place in the list for another item).
  int siteIndex(const QTreeWidgetItem* row) const;
  // The selected rows the filter shows, in the order shown.
  QList<QTreeWidgetItem*> selectedShownRows() const;

  // Sorts by `column` in `order`; column -1 is the site's order. The header shows it.
  void sortBy(int column, Qt::SortOrder order);
  // What a click on the column's header does: ascending, descending, the site's order.
  void sortStep(int column);
  int sortedColumn() const { return sortColumn_; }
  Qt::SortOrder sortedOrder() const { return sortOrder_; }

  // Shows the filter box below the rows and gives it the keyboard.
  void showFilter();
  // Clears the filter and hides its box; the keyboard goes back to the rows.
  void closeFilter();
  void setFilterText(const QString& text);
  QString filterText() const { return filter_; }
  FilterBar* filterBar() const { return bar_; }
  int shownRowCount() const { return topLevelItemCount() - filteredOutCount_; }
  // "N of M shown" while a filter is set; empty otherwise.
  QString countText() const;

  // Fits the columns into the list's width now.
  void fitColumns();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class ResultRow;
  bool shownBefore(const ResultRow& a, const ResultRow& b) const;
  void applyFilter(int row, QItemSelection& unselect);
  void showCount();
  // The list gives up the room the filter box takes along its bottom edge.
  void placeFilterBar();
  bool placingBar_ = false;
  int wholeHeight_ = -1;  // the height the window gave, while the box shows
  int writtenHeight_ = -1;
  void fitColumnsSoon();
  // A new page of results: the site's order again.
  void rowsCleared();

  QCollator collator_;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  QString filter_;  // as typed
  QString foldedFilter_;
  int filteredOutCount_ = 0;
  QPointer<FilterBar> bar_;
  bool fitPending_ = false;
};

}  // namespace netskim
