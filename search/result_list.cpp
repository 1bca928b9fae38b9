#include "search/result_list.h"

#include "search/column_fit.h"
#include "search/filter_bar.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace netskim {
namespace {

// What a filter compares: full-width and compatibility forms as their plain letters, case
// folded.
QString folded(const QString& text) {
  return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

// Ctrl+1 to Ctrl+9: the column it sorts by, or -1.
int sortKeyColumn(const QKeyEvent* key) {
  if (key->modifiers() != Qt::ControlModifier) return -1;
  if (key->key() < Qt::Key_1 || key->key() > Qt::Key_9) return -1;
  return key->key() - Qt::Key_1;
}

// The user's collation; without a language set (the C locale, which compares code points),
// the common Unicode collation of English.
QLocale collationLocale() {
  const QLocale system;
  return system.language() == QLocale::C ? QLocale(QLocale::English) : system;
}

int compareNumbers(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

}  // namespace

ResultRow::ResultRow(const QStringList& texts, int siteIndex)
    : QTreeWidgetItem(texts, QTreeWidgetItem::UserType), siteIndex_(siteIndex) {}

bool ResultRow::operator<(const QTreeWidgetItem& other) const {
  const auto* row = dynamic_cast<const ResultRow*>(&other);
  const auto* list = dynamic_cast<const ResultList*>(treeWidget());
  if (row == nullptr || list == nullptr) return QTreeWidgetItem::operator<(other);
  return list->shownBefore(*this, *row);
}

void ResultRow::setData(int column, int role, const QVariant& value) {
  keys_.clear();
  filterTexts_.reset();
  QTreeWidgetItem::setData(column, role, value);
}

const ResultRow::Key& ResultRow::key(int column, const QCollator& collator) const {
  const auto at = static_cast<std::size_t>(column);
  if (keys_.size() <= at) keys_.resize(at + 1);
  if (!keys_[at]) {
    const QString shown = text(column);
    keys_[at] = Key{cellOrder(shown.toStdString()), collator.sortKey(shown)};
  }
  return *keys_[at];
}

bool ResultRow::holds(const QString& foldedText) const {
  if (!filterTexts_) {
    filterTexts_.emplace();
    for (int column = 0; column < columnCount(); ++column) *filterTexts_ << folded(text(column));
  }
  for (const QString& cell : *filterTexts_)
    if (cell.contains(foldedText)) return true;
  return false;
}

ResultList::ResultList(QWidget* page) : QTreeWidget(page), collator_(collationLocale()) {
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
  collator_.setNumericMode(true);
  QHeaderView* head = header();
  head->setSectionsClickable(true);
  head->setSortIndicatorShown(true);
  head->setSortIndicatorClearable(true);
  head->setSortIndicator(-1, Qt::AscendingOrder);
  connect(head, &QHeaderView::sortIndicatorChanged, this,
          [this](int column, Qt::SortOrder order) { sortBy(column, order); });
  connect(model(), &QAbstractItemModel::modelReset, this, [this] { rowsCleared(); });
  // A row whose text changes meets the filter again.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    if (foldedFilter_.isEmpty()) return;
    const int row = indexOfTopLevelItem(item);
    if (row < 0) return;
    QItemSelection unselect;
    applyFilter(row, unselect);
    selectionModel()->select(unselect, QItemSelectionModel::Deselect);
    showCount();
  });
}

// The model and the header go with the list's children, after this: they must not call back.
ResultList::~ResultList() {
  disconnect(model(), nullptr, this, nullptr);
  disconnect(header(), nullptr, this, nullptr);
}

ResultRow* ResultList::addRow(const QStringList& texts) {
  auto* row = new ResultRow(texts, topLevelItemCount());
  addTopLevelItem(row);
  if (!foldedFilter_.isEmpty()) {
    QItemSelection unselect;
    applyFilter(topLevelItemCount() - 1, unselect);
  }
  showCount();
  return row;
}

int ResultList::siteIndex(const QTreeWidgetItem* row) const {
  if (const auto* ours = dynamic_cast<const ResultRow*>(row)) return ours->siteIndex();
  return indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row));
}

QList<QTreeWidgetItem*> ResultList::selectedShownRows() const {
  QList<QTreeWidgetItem*> rows;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = topLevelItem(i);
    if (row->isSelected() && !isRowHidden(i, QModelIndex())) rows << row;
  }
  return rows;
}

bool ResultList::shownBefore(const ResultRow& a, const ResultRow& b) const {
  if (sortColumn_ < 0 || sortColumn_ >= columnCount()) return a.siteIndex() < b.siteIndex();
  const ResultRow::Key& first = a.key(sortColumn_, collator_);
  const ResultRow::Key& second = b.key(sortColumn_, collator_);
  using Kind = CellOrder::Kind;
  const bool firstMissing = first.order.kind == Kind::Missing;
  if (firstMissing != (second.order.kind == Kind::Missing)) return !firstMissing;
  int order = 0;
  if (first.order.kind != second.order.kind)
    order = first.order.kind == Kind::Number ? -1 : 1;
  else if (first.order.kind == Kind::Number)
    order = compareNumbers(first.order.value, second.order.value);
  else if (first.order.kind == Kind::Text)
    order = first.text.compare(second.text);
  if (order == 0) return a.siteIndex() < b.siteIndex();
  return sortOrder_ == Qt::AscendingOrder ? order < 0 : order > 0;
}

void ResultList::sortBy(int column, Qt::SortOrder order) {
  if (column >= columnCount()) return;
  sortColumn_ = column;
  sortOrder_ = column < 0 ? Qt::AscendingOrder : order;
  if (header()->sortIndicatorSection() != column ||
      header()->sortIndicatorOrder() != sortOrder_) {
    // The header tells it; its signal comes back here once.
    header()->setSortIndicator(column, sortOrder_);
    return;
  }
  // The rows' own order says which comes first, whatever the direction.
  invisibleRootItem()->sortChildren(0, Qt::AscendingOrder);
  if (QTreeWidgetItem* current = currentItem()) scrollToItem(current);
}

void ResultList::sortStep(int column) {
  if (column < 0 || column >= columnCount()) return;
  if (column != sortColumn_)
    sortBy(column, Qt::AscendingOrder);
  else if (sortOrder_ == Qt::AscendingOrder)
    sortBy(column, Qt::DescendingOrder);
  else
    sortBy(-1, Qt::AscendingOrder);
}

void ResultList::showFilter() {
  if (!bar_) {
    bar_ = new FilterBar(parentWidget());
    bar_->setFont(font());
    bar_->onEscape = [this] { closeFilter(); };
    bar_->onLeave = [this] { setFocus(); };
    connect(bar_->box(), &QLineEdit::textChanged, this,
            [this](const QString& text) { setFilterText(text); });
    setTabOrder(this, bar_->box());
  }
  bar_->show();
  placeFilterBar();
  bar_->box()->setFocus();
  bar_->box()->selectAll();
}

void ResultList::closeFilter() {
  if (!bar_) return;
  bar_->box()->clear();
  bar_->hide();
  placeFilterBar();
  setFocus();
}

void ResultList::setFilterText(const QString& text) {
  filter_ = text;
  foldedFilter_ = folded(text);
  if (bar_ && bar_->box()->text() != text) bar_->box()->setText(text);
  QItemSelection unselect;
  for (int row = 0; row < topLevelItemCount(); ++row) applyFilter(row, unselect);
  // A hidden row is no longer chosen: nothing opens or copies what cannot be seen.
  if (!unselect.isEmpty()) selectionModel()->select(unselect, QItemSelectionModel::Deselect);
  showCount();
}

void ResultList::applyFilter(int row, QItemSelection& unselect) {
  auto* item = dynamic_cast<ResultRow*>(topLevelItem(row));
  if (item == nullptr) return;
  const bool out = !foldedFilter_.isEmpty() && !item->holds(foldedFilter_);
  if (out == item->filteredOut_) return;
  item->filteredOut_ = out;
  filteredOutCount_ += out ? 1 : -1;
  setRowHidden(row, QModelIndex(), out);
  if (out && selectionModel()->isRowSelected(row, QModelIndex()))
    unselect.select(model()->index(row, 0), model()->index(row, columnCount() - 1));
}

QString ResultList::countText() const {
  if (filter_.isEmpty()) return {};
  return QStringLiteral("%1 of %2 shown").arg(shownRowCount()).arg(topLevelItemCount());
}

void ResultList::showCount() {
  if (bar_) bar_->showCount(countText());
}

void ResultList::rowsCleared() {
  filteredOutCount_ = 0;
  sortBy(-1, Qt::AscendingOrder);
  showCount();
}

// The window's layout places the list by its whole box; while the filter box shows, the list
// gives up the box's height along its bottom edge. A height other than the one written here
// is the layout's new whole height.
void ResultList::placeFilterBar() {
  if (placingBar_) return;
  placingBar_ = true;
  if (wholeHeight_ >= 0 && height() != writtenHeight_) wholeHeight_ = height();
  if (bar_ && !bar_->isHidden()) {
    if (wholeHeight_ < 0) wholeHeight_ = height();
    const int barHeight = std::min(bar_->sizeHint().height(), wholeHeight_ / 2);
    writtenHeight_ = wholeHeight_ - barHeight;
    if (height() != writtenHeight_) resize(width(), writtenHeight_);
    bar_->setGeometry(x(), y() + writtenHeight_, width(), barHeight);
    bar_->raise();
  } else if (wholeHeight_ >= 0) {
    const int whole = wholeHeight_;
    wholeHeight_ = -1;
    if (height() != whole) resize(width(), whole);
  }
  placingBar_ = false;
}

void ResultList::fitColumns() {
  fitPending_ = false;
  const int across = width() - 2 * frameWidth() -
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  std::vector<int> widths;
  std::vector<int> minima;
  for (int column = 0; column < columnCount(); ++column) {
    widths.push_back(columnWidth(column));
    minima.push_back(header()->sectionSizeHint(column));
  }
  const std::vector<int> fitted = fitColumnWidths(widths, minima, across);
  for (int column = 0; column < columnCount(); ++column)
    if (fitted[static_cast<std::size_t>(column)] != widths[static_cast<std::size_t>(column)])
      setColumnWidth(column, fitted[static_cast<std::size_t>(column)]);
}

void ResultList::fitColumnsSoon() {
  // After the window's layout has written the columns for the new width.
  if (fitPending_) return;
  fitPending_ = true;
  QTimer::singleShot(0, this, [this] { fitColumns(); });
}

bool ResultList::event(QEvent* event) {
  // Ctrl+digit is the list's while it has the keyboard, whatever else uses the keys.
  if (event->type() == QEvent::ShortcutOverride &&
      sortKeyColumn(static_cast<QKeyEvent*>(event)) >= 0) {
    event->accept();
    return true;
  }
  return QTreeWidget::event(event);
}

void ResultList::keyPressEvent(QKeyEvent* event) {
  const int column = sortKeyColumn(event);
  if (column >= 0) {
    sortStep(column);
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void ResultList::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  placeFilterBar();
  fitColumnsSoon();
}

void ResultList::moveEvent(QMoveEvent* event) {
  QTreeWidget::moveEvent(event);
  placeFilterBar();
}

void ResultList::changeEvent(QEvent* event) {
  QTreeWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    if (bar_) bar_->setFont(font());
    placeFilterBar();
    fitColumnsSoon();
  }
}

}  // namespace netskim
