#include "search/filter_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace netskim {

FilterBar::FilterBar(QWidget* page) : QWidget(page) {
  setObjectName(QStringLiteral("ListFilter"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 1, 2, 1);
  auto* label = new QLabel(QStringLiteral("Fi&lter:"), this);
  label->setObjectName(QStringLiteral("FilterLabel"));
  box_ = new QLineEdit(this);
  box_->setObjectName(QStringLiteral("FilterBox"));
  box_->setClearButtonEnabled(true);
  box_->setAccessibleDescription(
      QStringLiteral("Shows only the rows that hold this text; Esc clears it"));
  label->setBuddy(box_);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("FilterCount"));
  count_->setTextFormat(Qt::PlainText);
  row->addWidget(label);
  row->addWidget(box_, 1);
  row->addWidget(count_);
  box_->installEventFilter(this);
}

void FilterBar::showCount(const QString& text) { count_->setText(text); }

bool FilterBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // Esc here is the box's: the window's stop command does not see it.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      event->accept();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      if (onEscape) onEscape();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
      if (onLeave) onLeave();
      return true;
    }
  }
  return false;
}

}  // namespace netskim
