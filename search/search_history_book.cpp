/*
 * Gives each attached entry box a completer over its earlier searches, and keeps those searches in
 * one SearchHistory loaded by the constructor. A change runs in a fixed order: the history is
 * altered, showEntries copies it into the box's string list model, and save writes the whole
 * history out. Boxes are keyed by object name, so a box must have its name before attach and keep
 * it. Two event filters, owned by the box, add the keys: one on the box opens the list, one on the
 * list hands Enter back.
 */
#include "search/search_history_book.h"

#include "ui/message_boxes.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

#include <cstring>

namespace netskim {
namespace {

std::string boxName(const QLineEdit* box) { return box->objectName().toStdString(); }

// Down in the box opens its whole list, as a combo box's does; the list then takes the keys.
class OpenOnDown : public QObject {
 public:
  OpenOnDown(QLineEdit* box, QCompleter* completer) : QObject(box), completer_(completer) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Down || key->modifiers() != Qt::NoModifier) return false;
    if (completer_->popup()->isVisible()) return false;
    // The completer follows typing only, not text set by code, so the prefix is taken afresh from
    // the box: "cat" lists entries containing it, and an empty box lists all.
    completer_->setCompletionPrefix(static_cast<QLineEdit*>(watched)->text());
    completer_->complete();
    return true;
  }

 private:
  QCompleter* completer_;
};

// Enter in the open list takes the entry picked into the box, closes the list and is then
// Enter in the box: one key searches, as it does without the list.
class EnterInList : public QObject {
 public:
  EnterInList(QLineEdit* box, QAbstractItemView* list) : QObject(box), box_(box), list_(list) {
    // Installed after the completer's own filter, so it sees the key first.
    list->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    const QModelIndex picked = list_->currentIndex();
    // With no entry highlighted the index is invalid, and the box keeps what was typed.
    if (picked.isValid()) box_->setText(picked.data().toString());
    list_->hide();
    // The event can live on the stack because sendEvent delivers it before returning. The list is
    // hidden first, so what Enter starts does not run under an open popup.
    QKeyEvent enter(QEvent::KeyPress, key->key(), key->modifiers());
    QCoreApplication::sendEvent(box_, &enter);
    return true;
  }

 private:
  QLineEdit* box_;
  QAbstractItemView* list_;
};

}  // namespace

SearchHistoryBook::SearchHistoryBook(std::string dataDirectory, MessageBoxes& messages,
                                     QWidget* window)
    : QObject(window),
      path_(dataDirectory.empty() ? std::string() : searchHistoryFilePath(dataDirectory)),
      messages_(messages),
      window_(window) {
  if (!path_.empty()) history_ = readSearchHistoryFile(path_);
}

void SearchHistoryBook::attach(QLineEdit* box) {
  auto* model = new QStringListModel(this);
  models_[boxName(box)] = model;
  auto* completer = new QCompleter(model, box);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchContains);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  // The entries stand most recent first, as the model holds them.
  completer->setModelSorting(QCompleter::UnsortedModel);
  completer->setMaxVisibleItems(10);
  box->setCompleter(completer);
  new OpenOnDown(box, completer);
  // The first popup() call creates the list and installs the completer's filter on it. Qt asks the
  // filter installed last first, so this one must be added after that call.
  new EnterInList(box, completer->popup());
  completer->popup()->setObjectName(box->objectName() + QStringLiteral("History"));
  completer->popup()->setAccessibleName(QStringLiteral("Earlier searches"));
  showEntries(boxName(box));
}

void SearchHistoryBook::remember(const QLineEdit* box) {
  if (!history_.keeping) return;
  const std::string name = boxName(box);
  // When add returns false, neither the list nor the file is touched.
  if (!history_.add(name, box->text().toStdString())) return;
  showEntries(name);
  save();
}

void SearchHistoryBook::clear() {
  history_.clear();
  for (const auto& [name, model] : models_) showEntries(name);
  save();
}

void SearchHistoryBook::setKeeping(bool on) {
  if (on == history_.keeping) return;
  history_.keeping = on;
  if (!on) history_.clear();
  for (const auto& [name, model] : models_) showEntries(name);
  save();
}

void SearchHistoryBook::showEntries(const std::string& box) {
  const auto model = models_.find(box);
  // A box never attached has no model. Its searches are still stored, and attach shows them later.
  if (model == models_.end()) return;
  QStringList entries;
  for (const std::string& entry : history_.entries(box))
    entries << QString::fromStdString(entry);
  model->second->setStringList(entries);
}

void SearchHistoryBook::save() {
  if (path_.empty()) return;
  const int error = writeSearchHistoryFile(path_, history_);
  if (error == 0 || failureTold_) return;
  // Set before the message, so a save failing while it is up stays silent. Later saves still try
  // to write.
  failureTold_ = true;
  // Both values go into one arg call, so a "%2" within the path is not taken for a placeholder.
  messages_.show(window_, MessageIcon::Exclamation, kProductName,
                 QStringLiteral("The search history could not be saved to %1:\r\n%2\r\n"
                                "Searches are remembered until the program ends.")
                     .arg(QString::fromStdString(path_),
                          QString::fromLocal8Bit(std::strerror(error))));
}

}  // namespace netskim
