// Every dialog of the window, from the keyboard: a focused button does its own work on Enter
// and on Space, whichever button is the dialog's default.
#include "app/about_box.h"
#include "app/live_search_dialog.h"
#include "app/main_window.h"
#include "app/proxy_dialog.h"
#include "app/system_info_dialog.h"
#include "modal_dialog.h"
#include "test_main.h"
#include "test_window.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace netskim;
using namespace netskim::test;

namespace {

// Qt Test runs a test once for each row added here. The column name must match QFETCH(int, key) in
// the tests, and the key travels as a plain int that press turns back into a Qt::Key. Return and
// the keypad's Enter are separate key codes, hence a row for each.
void addKeys() {
  QTest::addColumn<int>("key");
  QTest::newRow("Return") << int(Qt::Key_Return);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  QTest::newRow("Space") << int(Qt::Key_Space);
}

// Gives the button the keyboard as Tab would and presses the key there.
void press(QPushButton* button, int key) {
  // A widget in an inactive window does not become the application's focus widget, so the window
  // is activated before the button gets the focus.
  QApplication::setActiveWindow(button->window());
  QVERIFY(QTest::qWaitForWindowActive(button->window()));
  button->setFocus(Qt::TabFocusReason);
  QCOMPARE(QApplication::focusWidget(), button);
  QTest::keyClick(button, Qt::Key(key));
}

// Looks only at whether the file exists, not at what it holds, so a check that nothing was written
// has to come before any step that saves.
bool settingsWritten(const TestWindow& t) {
  return QFile::exists(t.directory.filePath(QStringLiteral("Netskim.ini")));
}

}  // namespace

// Qt Test pairs each test with its rows by name: a slot and its _data slot must be renamed
// together.
class DialogKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void liveSearchTestTestsAndCancelCancels_data() { addKeys(); }
  void liveSearchTestTestsAndCancelCancels() {
    QFETCH(int, key);
    TestWindow t;
    QVERIFY(actOnDialog<LiveSearchDialog>([&] { t.window->liveSearchAction->trigger(); },
                                          [&](LiveSearchDialog& d) {
      // An ftp address is refused without asking any server, so the result can be read right after
      // the key, with no wait.
      d.addressBox->setText(QStringLiteral("ftp://searx.test/"));
      press(d.testButton, key);
      // Test said what is wrong with the address; OK would have asked in a message.
      QVERIFY(d.isVisible());
      QVERIFY(d.testResult->text().startsWith("The address must be an http://"));
      QVERIFY(t.messages.shown.isEmpty());
      press(d.cancelButton, key);
      QVERIFY(!d.isVisible());
      QCOMPARE(d.result(), int(QDialog::Rejected));
    }));
    QVERIFY(!settingsWritten(t));
    // The action is checkable, so trigger() toggles it by itself; cancelling must leave it
    // unchecked.
    QVERIFY(!t.window->liveSearchAction->isChecked());
  }

  void proxyCancelCancelsAndOkSaves_data() { addKeys(); }
  void proxyCancelCancelsAndOkSaves() {
    QFETCH(int, key);
    TestWindow t;
    // Both rounds enter the same values, so the button pressed is what decides whether a file
    // appears.
    const auto fillIn = [&](ProxyDialog& d) {
      d.proxyEnabledBox->setChecked(true);
      d.hostBox->setText(QStringLiteral("127.0.0.1"));
      d.portBox->setText(QStringLiteral("8080"));
    };
    QVERIFY(actOnDialog<ProxyDialog>([&] { t.window->proxyAction->trigger(); },
                                     [&](ProxyDialog& d) {
      fillIn(d);
      press(d.cancelButton, key);
      QVERIFY(!d.isVisible());
      QCOMPARE(d.result(), int(QDialog::Rejected));
    }));
    // Checked before the second round, whose OK creates the file.
    QVERIFY(!settingsWritten(t));
    QVERIFY(actOnDialog<ProxyDialog>([&] { t.window->proxyAction->trigger(); },
                                     [&](ProxyDialog& d) {
      fillIn(d);
      press(d.okButton, key);
      QVERIFY(!d.isVisible());
      QCOMPARE(d.result(), int(QDialog::Accepted));
    }));
    QVERIFY(settingsWritten(t));
  }

  void aboutSystemInfoLooksAndOkCloses_data() { addKeys(); }
  void aboutSystemInfoLooksAndOkCloses() {
    QFETCH(int, key);
    TestWindow t;
    // The key press on System Info is itself what opens the inner dialog, so the two actOnDialog
    // calls nest and the box stays open beneath the report.
    QVERIFY(actOnDialog<AboutBox>([&] { t.window->aboutAction->trigger(); }, [&](AboutBox& d) {
      // System Info opens the report over the box; its own Close closes only the report.
      QVERIFY(actOnDialog<SystemInfoDialog>([&] { press(d.systemInfoButton, key); },
                                            [&](SystemInfoDialog& report) {
                                              press(report.closeButton, key);
                                              QVERIFY(!report.isVisible());
                                            }));
      QVERIFY(d.isVisible());
      press(d.okButton, key);
      QVERIFY(!d.isVisible());
    }));
  }
};

NETSKIM_TEST_MAIN(DialogKeysTest)
#include "dialog_keys_test.moc"
