#pragma once

#include "settings/live_search_options.h"

#include <QDialog>
#include <QStringList>
#include <QUrl>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace netskim {

class LiveSearch;
class MessageBoxes;

// The dialog "Netskim - Live Search": the addresses of the metasearch instances that live
// search asks, in order, a Test that asks each for one JSON search and says in words what it
// found or why not, the options sent with every search (language, time range, safe search),
// and OK, which stores them and turns live search on (an empty address turns it off). Cancel
// changes nothing.
class LiveSearchDialog : public QDialog {
 public:
  LiveSearchDialog(LiveSearch& live, MessageBoxes& messages, QWidget* owner);

  QLabel* addressLabel;
  QLineEdit* addressBox;
  QPushButton* testButton;
  // What the last Test found, or why not; a text a keyboard reaches and can copy.
  QLabel* testResult;
  QLabel* languageLabel;
  QLineEdit* languageBox;     // a language code; empty: the instance's default
  QLabel* timeRangeLabel;
  QComboBox* timeRangeBox;    // any time, day, week, month, year
  QLabel* safeSearchLabel;
  QComboBox* safeSearchBox;   // the instance's default, off, moderate, strict
  QPushButton* okButton;
  QPushButton* cancelButton;

  // OK: refused with a notice while the address is no http or https one, or longer than
  // live search keeps.
  void accept() override;

 private:
  void test();
  // Tests `addresses` from `next` on, one after the other, each said on a line of its own.
  void testEach(std::vector<QUrl> addresses, std::size_t next, QStringList said);
  void showResult(const QString& text);
  LiveSearchOptions chosenOptions() const;

  LiveSearch& live_;
  MessageBoxes& messages_;
  bool testing_ = false;
};

}  // namespace netskim
