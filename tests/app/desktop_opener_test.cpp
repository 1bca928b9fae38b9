// The real window with the desktop's own opener, an xdg-open on PATH that cannot open
// anything: Enter or a double-click on a file row hands the address over and the window goes
// on at once; the opener's reason is told with the address when it ends.
#include "app/tab_strip.h"
#include "fake_desktop_opener.h"
#include "list_actions.h"
#include "named.h"
#include "search/files/file_search_page.h"
#include "test_main.h"
#include "tests/search/files/file_result_page.h"
#include "ui/desktop_url_opener.h"
#include "window_page_fixture.h"

#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

class DesktopOpenerTest : public QObject {
  Q_OBJECT

 private slots:
  void tellsWhatTheDesktopsOpenerCouldNotOpen() {
    FakeDesktopOpener fake(QStringLiteral(R"(while [ ! -e "$0.go" ]; do sleep 0.02; done
echo "xdg-open: no method available for opening '$1'" >&2
exit 3)"));
    DesktopUrlOpener desktop;
    WindowPageFixture<FileSearchPage> t;
    t.opener = &desktop;
    t.restart();
    t.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.window.get()));
    t.window->tabStrip->tabs()->setCurrentIndex(4);
    t.page->receiveBody(fixtures::fileResultsPage(fixtures::ftpFiles(2), {}));
    auto* list = named<QTreeWidget>(t.page, "ListView4");

    doubleClickRow(list, 1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    // Both openers wait; the window took the second while the first ran.
    QCOMPARE(desktop.running(), 2);
    QVERIFY(t.messages.shown.isEmpty());
    fake.letEnd();
    const QString told = QStringLiteral(
        "The desktop could not open ftp://ftp.one.test/pub/file2.tar.gz\r\n"
        "xdg-open: no method available for opening 'ftp://ftp.one.test/pub/file2.tar.gz' "
        "(exit code 3)");
    QTRY_COMPARE(t.messages.texts(), QStringList({told, told}));
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Exclamation);
    QCOMPARE(fake.arguments(), QStringList({"ftp://ftp.one.test/pub/file2.tar.gz",
                                            "ftp://ftp.one.test/pub/file2.tar.gz"}));
  }
};

NETSKIM_TEST_MAIN(DesktopOpenerTest)
#include "desktop_opener_test.moc"
