// The help: F1, Help > Contents and the toolbar's Help button open the help page shipped with
// the program, from beside it or from where an install puts it, unless a help address is set.
#include "app/help_page.h"
#include "app/main_window.h"
#include "test_main.h"
#include "test_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

using namespace netskim;
using namespace netskim::test;

namespace {

bool writeFile(const QString& path) {
  if (!QDir().mkpath(QFileInfo(path).path())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write("<html></html>") > 0;
}

QString fileAddress(const QString& path) {
  return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// What the three ways to the help open, in this order: F1, the menu, the toolbar button.
QStringList openAllThreeWays(TestWindow& t) {
  MainWindow& w = *t.window;
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return {"the window was not shown"};
  w.activateWindow();
  QTest::keyClick(&w, Qt::Key_F1);
  w.helpContentsAction->trigger();
  for (QAction* button : w.toolbar->actions())
    if (button->toolTip() == QStringLiteral("Help")) button->trigger();
  return t.urls.opened;
}

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT

 private slots:
  // A prefix laid out as an install or a build leaves it: the program in bin/, its help
  // beside it in bin/help/, or in share/netskim/help/ as the install puts it.
  void opensTheFirstShippedPageUnlessAnAddressIsSet_data() {
    QTest::addColumn<bool>("besideTheProgram");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("helpAddress");
    QTest::addColumn<QString>("opened");  // relative to the prefix, or an address
    QTest::newRow("beside the program first") << true << true << "" << "bin/help/index.html";
    QTest::newRow("installed") << false << true << "" << "share/netskim/help/index.html";
    QTest::newRow("built, not installed") << true << false << "" << "bin/help/index.html";
    QTest::newRow("a set address wins")
        << true << true << "https://help.netskim.test/en/" << "https://help.netskim.test/en/";
    QTest::newRow("a set address, no page")
        << false << false << "http://127.0.0.1:8/help/" << "http://127.0.0.1:8/help/";
  }

  void opensTheFirstShippedPageUnlessAnAddressIsSet() {
    QFETCH(bool, besideTheProgram);
    QFETCH(bool, installed);
    QFETCH(QString, helpAddress);
    QFETCH(QString, opened);
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    QVERIFY(root.mkpath("bin"));
    if (besideTheProgram) QVERIFY(writeFile(root.filePath("bin/help/index.html")));
    if (installed) QVERIFY(writeFile(root.filePath("share/netskim/help/index.html")));

    TestWindow t;
    t.helpPageLocations = helpPageLocations(root.filePath("bin"));
    t.endpoints.helpSite = helpAddress.toStdString();
    t.restart();
    const QString expected =
        helpAddress.isEmpty() ? fileAddress(root.filePath(opened)) : opened;
    QCOMPARE(openAllThreeWays(t), QStringList({expected, expected, expected}));
    QVERIFY(t.messages.shown.isEmpty());
  }

  void saysWhereItLookedWhenNoPageIsShipped() {
    QTemporaryDir prefix;
    TestWindow t;
    t.helpPageLocations = helpPageLocations(prefix.filePath("bin"));
    t.restart();
    t.window->helpContentsAction->trigger();
    QVERIFY(t.urls.opened.isEmpty());
    QCOMPARE(t.messages.texts(),
             QStringList({"The help page was not found. It is looked for at:\r\n" +
                          prefix.filePath("bin/help/index.html") + "\r\n" +
                          prefix.filePath("share/netskim/help/index.html")}));
  }

  void namesTheShippedPageTheDesktopCouldNotOpen() {
    QTemporaryDir prefix;
    const QString page = prefix.filePath("bin/help/index.html");
    QVERIFY(writeFile(page));
    TestWindow t;
    t.helpPageLocations = helpPageLocations(prefix.filePath("bin"));
    t.restart();
    t.urls.desktopOpens = false;
    t.window->helpContentsAction->trigger();
    QCOMPARE(t.messages.texts(),
             QStringList({"The desktop could not open " + fileAddress(page) + "\r\n" +
                          t.urls.failureReason}));
  }

  // The page the build puts beside the program is the one F1 opens there.
  void opensThePageBuiltBesideTheProgram() {
    TestWindow t;
    t.helpPageLocations = helpPageLocations(QStringLiteral(NETSKIM_BUILT_PROGRAM_DIRECTORY));
    t.restart();
    const QString built = QStringLiteral(NETSKIM_BUILT_PROGRAM_DIRECTORY "/help/index.html");
    QFile page(built);
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(built));
    QVERIFY(page.readAll().contains("<title>Netskim Help</title>"));
    QCOMPARE(openAllThreeWays(t).value(0), fileAddress(built));
  }
};

NETSKIM_TEST_MAIN(HelpTest)
#include "help_test.moc"
