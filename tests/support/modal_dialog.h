#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace netskim::test {

// Opens a modal dialog by `open` (a menu entry, a toolbar button) and runs `act` on it as soon
// as it is shown, as a user would. Returns once the dialog has closed, with whether act ran.
// When a check inside act failed and left the dialog open, the dialog is rejected so that the
// test ends instead of waiting for a user.
template <typename Dialog>
bool actOnDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& act) {
  bool acted = false;
  // Timers still pending when this returns go with it.
  QObject guard;
  std::function<void(int)> look = [&](int triesLeft) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<Dialog*>(window);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      acted = true;
      act(*dialog);
      if (dialog->isVisible() && QTest::currentTestFailed()) dialog->reject();
      return;
    }
    if (triesLeft > 0)
      QTimer::singleShot(10, &guard, [&look, triesLeft] { look(triesLeft - 1); });
  };
  QTimer::singleShot(0, &guard, [&look] { look(100); });
  open();
  return acted;
}

}  // namespace netskim::test
