// The About box: its fixed texts and buttons, how it opens and closes, and what
// "System Info..." does with what the registry says.
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/system_info_dialog.h"
#include "modal_dialog.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/twips.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QToolBar>

using namespace netskim;
using namespace netskim::test;

namespace {

constexpr char kToolKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr char kLocationKey[] = "SOFTWARE\\Microsoft\\Shared Tools Location";

FakeRegistry::Value text(const std::string& bytes) { return {kRegistryString, bytes}; }

bool openAbout(QAction* from, const std::function<void(AboutBox&)>& act) {
  return actOnDialog<AboutBox>([from] { from->trigger(); }, act);
}

// Clicks "System Info..." in the open About box and, when the report's box opens over it,
// hands it to `act`; gives whether it opened.
bool openReport(AboutBox& box, const std::function<void(SystemInfoDialog&)>& act) {
  return actOnDialog<SystemInfoDialog>(
      [&box] { QTest::mouseClick(box.systemInfoButton, Qt::LeftButton); }, act);
}

// The next widget that Tab moves the focus to.
QWidget* nextTabStop(QWidget* from) {
  QWidget* next = from->nextInFocusChain();
  while (next != from && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  return next;
}

}  // namespace

class AboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheFixedTextsWithOkAsDefault() {
    TestWindow t;
    QVERIFY(openAbout(t.window->aboutAction, [](AboutBox& box) {
      QCOMPARE(box.objectName(), QStringLiteral("frmAbout"));
      QCOMPARE(box.windowTitle(), QStringLiteral("About Netskim"));
      QVERIFY(box.isModal());
      QCOMPARE(box.size(), QSize(twipsToPixels(4800), twipsToPixels(2475)));
      QCOMPARE(box.minimumSize(), box.maximumSize());
      QVERIFY(!(box.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
      QCOMPARE(box.titleLabel->text(), QStringLiteral("Netskim"));
      QCOMPARE(box.versionLabel->text(), QStringLiteral("Version 1.0.0"));
      QCOMPARE(box.descriptionLabel->text(),
               QStringLiteral(
                   "This program is for searching information, images and files on the internet."));
      QCOMPARE(box.pictureLabel->pixmap().size(), QSize(78, 74));
      QCOMPARE(box.pictureLabel->geometry(), twipsRect(120, 120, 1230, 1170));
      QVERIFY(!box.iconLabel->pixmap().isNull());
      QCOMPARE(box.okButton->text(), QStringLiteral("OK"));
      QCOMPARE(box.systemInfoButton->text(), QStringLiteral("&System Info..."));
      QCOMPARE(box.systemInfoButton->geometry(), twipsRect(3660, 1995, 1125, 345));
      QVERIFY(box.okButton->isDefault());
      QCOMPARE(nextTabStop(box.okButton), box.systemInfoButton);
      QCOMPARE(nextTabStop(box.systemInfoButton), box.okButton);
      QTest::mouseClick(box.okButton, Qt::LeftButton);
      QVERIFY(!box.isVisible());
    }));
  }

  void escCloses() {
    TestWindow t;
    QVERIFY(openAbout(t.window->aboutAction, [](AboutBox& box) {
      QTest::keyClick(&box, Qt::Key_Escape);
      QVERIFY(!box.isVisible());
    }));
  }

  void hasNoOwnerFromTheMenuAndTheWindowFromTheToolbar() {
    TestWindow t;
    QVERIFY(openAbout(t.window->aboutAction, [](AboutBox& box) {
      QCOMPARE(box.parentWidget(), nullptr);
      box.accept();
    }));
    // Button 9, "About Netskim".
    QAction* button = t.window->toolbar->actions()[8];
    QCOMPARE(button->toolTip(), QStringLiteral("About Netskim"));
    QVERIFY(openAbout(button, [&](AboutBox& box) {
      QCOMPARE(box.parentWidget(), t.window.get());
      box.accept();
    }));
  }

  void startsTheSystemInfoToolTheRegistryNames_data() {
    QTest::addColumn<QString>("pathValue");      // under kToolKey, "" for none
    QTest::addColumn<QString>("locationValue");  // under kLocationKey, "" for none
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QStringList>("fileTests");
    const QString tool = "C:\\Tools\\MSINFO32.EXE";
    QTest::newRow("path with its NUL, no file test")
        << QString("C:\\Tools\\msinfo.exe") + QChar(0) << "" << QStringList()
        << QStringList{"C:\\Tools\\msinfo.exe"} << QStringList();
    QTest::newRow("path without its NUL")
        << "C:\\Tools\\msinfo.exe" << "" << QStringList() << QStringList{"C:\\Tools\\msinfo.exe"}
        << QStringList();
    QTest::newRow("directory holding the tool")
        << "" << "C:\\Tools" << QStringList{tool} << QStringList{tool} << QStringList{tool};
    QTest::newRow("directory stored with its NUL")
        << "" << QString("C:\\Tools") + QChar(0) << QStringList{tool} << QStringList{tool}
        << QStringList{tool};
    QTest::newRow("directory without the tool")
        << "" << "C:\\Tools" << QStringList() << QStringList() << QStringList{tool};
    QTest::newRow("neither") << "" << "" << QStringList() << QStringList() << QStringList();
  }

  void startsTheSystemInfoToolTheRegistryNames() {
    QFETCH(QString, pathValue);
    QFETCH(QString, locationValue);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, started);
    QFETCH(QStringList, fileTests);
    TestWindow t;
    if (!pathValue.isEmpty()) t.registry->setValue(kToolKey, "PATH", text(pathValue.toStdString()));
    if (!locationValue.isEmpty())
      t.registry->setValue(kLocationKey, "MSINFO", text(locationValue.toStdString()));
    t.existingFiles = existing;
    bool reportShown = false;
    QVERIFY(openAbout(t.window->aboutAction, [&](AboutBox& box) {
      if (started.isEmpty())
        reportShown = openReport(box, [](SystemInfoDialog& report) { report.reject(); });
      else
        QTest::mouseClick(box.systemInfoButton, Qt::LeftButton);
      // The box stays open whatever happened.
      QVERIFY(box.isVisible());
      box.accept();
    }));
    QCOMPARE(t.startedPrograms, started);
    QCOMPARE(t.fileTests, fileTests);
    QCOMPARE(t.registry->openKeys, 0);
    // Where no tool is started the report stands in for it, and nothing else is said.
    QCOMPARE(reportShown, started.isEmpty());
    QVERIFY(t.messages.shown.isEmpty());
  }

  void aToolThatCannotBeStartedGivesTheReport() {
    TestWindow t;
    t.registry->setValue(kToolKey, "PATH", text("C:\\Tools\\msinfo.exe"));
    t.programsStart = false;
    bool reportShown = false;
    QVERIFY(openAbout(t.window->aboutAction, [&](AboutBox& box) {
      reportShown = openReport(box, [](SystemInfoDialog& report) { report.reject(); });
      box.accept();
    }));
    QVERIFY(reportShown);
    QVERIFY(t.messages.shown.isEmpty());
  }

  // On this desktop: what a bug report needs, selectable from the keyboard, copied whole by
  // Copy (Enter on the focused button copies, it does not close), closed by Esc.
  void theReportTellsWhatABugReportNeedsAndCopies() {
    TestWindow t;
    QVERIFY(openAbout(t.window->aboutAction, [&](AboutBox& box) {
      QVERIFY(openReport(box, [&](SystemInfoDialog& report) {
        QCOMPARE(report.windowTitle(), QStringLiteral("System Information"));
        const QString text = report.reportText->toPlainText();
        QVERIFY2(text.startsWith(QStringLiteral("Netskim: 1.0.0\nQt: ") + qVersion()),
                 qPrintable(text));
        for (const QString& fact :
             {QStringLiteral("\nWindow system: ") + QGuiApplication::platformName() + "\n",
              QStringLiteral("\nSystem: ") + QSysInfo::prettyProductName() + "\n",
              QStringLiteral("\nSettings folder: ") +
                  t.directory.path() + "\n",
              QStringLiteral("\nLive search: off\n")})
          QVERIFY2(text.contains(fact), qPrintable(fact + " in " + text));
        QVERIFY(report.reportText->isReadOnly());
        QVERIFY(report.reportText->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QGuiApplication::clipboard()->clear();
        report.copyButton->setFocus();
        QTest::keyClick(report.copyButton, Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QVERIFY(report.isVisible());
        QTest::keyClick(&report, Qt::Key_Escape);
        QVERIFY(!report.isVisible());
      }));
      box.accept();
    }));
  }
};

NETSKIM_TEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
