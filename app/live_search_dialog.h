#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace netskim {

class LiveSearch;
class MessageBoxes;

// The dialog "Netskim - Live Search": the address of the metasearch instance that live search
// asks, a Test that asks it for one JSON search and says in words what it found or why not,
// and OK, which stores the address and turns live search on (an empty address turns it off).
// Cancel changes nothing.
class LiveSearchDialog : public QDialog {
 public:
  LiveSearchDialog(LiveSearch& live, MessageBoxes& messages, QWidget* owner);

  QLabel* addressLabel;
  QLineEdit* addressBox;
  QPushButton* testButton;
  // What the last Test found, or why not; a text a keyboard reaches and can copy.
  QLabel* testResult;
  QPushButton* okButton;
  QPushButton* cancelButton;

  // OK: refused with a notice while the address is no http or https one, or longer than
  // live search keeps.
  void accept() override;

 private:
  void test();
  void showResult(const QString& text);

  LiveSearch& live_;
  MessageBoxes& messages_;
  bool testing_ = false;
};

}  // namespace netskim
