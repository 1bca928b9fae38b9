#pragma once

#include "settings/search_history.h"

#include <QObject>

#include <map>
#include <string>

class QLineEdit;
class QStringListModel;
class QWidget;

namespace netskim {

class MessageBoxes;

// The earlier searches of every entry box, offered as the user types, and the file that
// keeps them across starts (settings/search_history.h). A box is known by its object name.
//
// In a box, the list opens as the typed text matches an earlier search anywhere (case folded)
// and on Down; Enter in the list takes the entry picked and goes on as Enter in the box does
// (a search, or the next box). Every search a page remembers goes first in its box's list and
// into the file at once; a file that cannot be written is told once, and the old file stays.
class SearchHistoryBook : public QObject {
 public:
  // An empty data directory keeps nothing on disk. `window` owns the messages.
  SearchHistoryBook(std::string dataDirectory, MessageBoxes& messages, QWidget* window);

  // Offers the box's earlier searches in it.
  void attach(QLineEdit* box);
  // The box's text as a search just made with it; nothing while keeping is off.
  void remember(const QLineEdit* box);
  // Forgets every earlier search, also in the file.
  void clear();
  // Whether searches are kept; turning it off forgets those kept.
  bool keeping() const { return history_.keeping; }
  void setKeeping(bool on);

  const std::string& filePath() const { return path_; }

 private:
  void showEntries(const std::string& box);
  void save();

  std::string path_;
  MessageBoxes& messages_;
  QWidget* window_;
  SearchHistory history_;
  std::map<std::string, QStringListModel*> models_;
  bool failureTold_ = false;
};

}  // namespace netskim
