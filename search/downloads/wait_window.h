#pragma once

#include <QDialog>

namespace netskim {

// "Contacting download site...Please wait": shown while a program's download address is
// fetched. The user cannot close it (no close button, Escape and close requests ignored);
// the page closes it when the address is known or the fetch failed.
class WaitWindow : public QDialog {
 public:
  // Owned by `owner`'s window, not modal; destroyed once closed.
  explicit WaitWindow(QWidget* owner);

  // The program's own close.
  void finish();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}

 private:
  bool finishing_ = false;
};

}  // namespace netskim
