#pragma once

#include <QStatusBar>

#include <map>

class QLabel;

namespace netskim {

// The window's status bar: the connection state (object name Panel1) and what the exchange
// does (Panel2). Shared by every tab page. A third panel (Panel3), shown only while it has
// something to say, tells what the search of the tab in front told beside its results ("2
// engines did not answer: ..."); each tab's note is kept until that tab sets another.
class StatusPanels : public QStatusBar {
 public:
  explicit StatusPanels(QWidget* parent);
  void setConnectionState(const QString& text);
  void setActivity(const QString& text);
  QString connectionState() const;
  QString activity() const;

  // The note of `page`'s search; empty: none. Shown at once when `page` is in front, or when no
  // page was ever brought to the front.
  void setSearchNote(const QWidget* page, const QString& text);
  // `page` is in front now: its note shows.
  void showSearchNoteOf(const QWidget* page);
  QString searchNote() const;

 private:
  void showNote(const QString& text);

  QLabel* connectionState_;
  QLabel* activity_;
  QLabel* searchNote_;
  std::map<const QWidget*, QString> notes_;
  const QWidget* front_ = nullptr;
};

}  // namespace netskim
