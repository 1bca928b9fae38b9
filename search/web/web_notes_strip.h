#pragma once
// What the search instance says of a web search, above the result list: its answer in one
// line (selectable, with a link to its source) and "Did you mean:" with its correction and its
// suggestions, each a link-like button that searches it. Shown only when the instance gave
// some; it then takes the top of the list's place, which the list has back once it is hidden.
//
// Its controls, by the names the tests know them by:
//   AnswerLine, AnswerLink           the answer and the button that opens its address
//   DidYouMean, Correction1          "Did you mean:" and the correction
//   Suggestions, Suggestion1 to 5    "Suggestions:" and each suggestion

#include "net/search_notes.h"

#include <QFrame>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace netskim {

class WebNotesStrip : public QFrame {
 public:
  // A shown text is cut to this many characters; what a button searches is its whole text.
  static constexpr int kShownCharacters = 60;

  // `search` runs for a correction or suggestion clicked, `open` for the answer's link. The
  // keyboard comes to the strip's controls after `before` and goes on to the list.
  WebNotesStrip(QTreeWidget* list, QWidget* before, std::function<void(const QString&)> search,
                std::function<void(const QString&)> open, QWidget* parent);

  // Shows what `notes` hold of the instance's own words; hides the strip when they hold none.
  void showNotes(const SearchNotes& notes);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* addLinkButton(QHBoxLayout* row, const char* name, const QString& text,
                             const QString& description, std::function<void()> clicked);
  // The strip at the top of the list's place and the list below it, or the list in all of it.
  void arrange();

  QTreeWidget* list_;
  QWidget* before_;
  std::function<void(const QString&)> search_;
  std::function<void(const QString&)> open_;
  QWidget* answerRow_;
  QHBoxLayout* answerLayout_;
  QWidget* wordsRow_;
  QHBoxLayout* wordsLayout_;
  std::vector<QWidget*> made_;  // what the last notes put in the rows
  // The list's place as the window's layout gave it; the list keeps its lower part while the
  // strip is shown.
  QRect listPlace_;
  bool arranging_ = false;
};

}  // namespace netskim
