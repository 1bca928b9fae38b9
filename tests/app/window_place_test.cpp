// The window's place across starts: the first start has the designed size; a later one has the
// size, position and maximised state the last run ended with, laid out for that size, on a
// screen that exists, kept in a file of its own beside the settings file.
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "app/window_place.h"
#include "search/web/web_search_page.h"
#include "test_main.h"
#include "test_window.h"

#include <QFile>
#include <QScreen>
#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

namespace {

QString placeFile(const TestWindow& t) {
  return t.directory.filePath(QString::fromLatin1(kWindowPlaceFile));
}

void showAndSettle(MainWindow& w) {
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Where the layout put the tab strip and the first page's list.
QList<QRect> laidOut(const TestWindow& t) {
  return {t.window->tabStrip->geometry(),
          t.page<WebSearchPage>().findChild<QTreeWidget*>("ListView1")->geometry()};
}

}  // namespace

class WindowPlaceTest : public QObject {
  Q_OBJECT

 private slots:
  void theFirstStartHasTheDesignedSize() {
    TestWindow t;
    QVERIFY(!t.window->placeRestored());
    QCOMPARE(t.window->outerWidthTwips(), 9120.0);
    QCOMPARE(t.window->outerHeightTwips(), 6510.0);
  }

  void aLaterStartStandsWhereTheLastEnded() {
    TestWindow t;
    showAndSettle(*t.window);
    const QRect where(70, 60, 1000, 700);
    t.window->setGeometry(where);
    QTRY_COMPARE(t.window->geometry(), where);
    const QList<QRect> userLaidOut = laidOut(t);
    t.window->close();
    QVERIFY(QFile::exists(placeFile(t)));
    QVERIFY(!QFile::exists(t.directory.filePath("Netskim.ini")));

    t.restart();
    QVERIFY(t.window->placeRestored());
    QCOMPARE(t.window->geometry(), where);
    // Laid out for the restored size as for the size the user gave it, shown or not yet.
    QCOMPARE(laidOut(t), userLaidOut);
    showAndSettle(*t.window);
    QCOMPARE(t.window->geometry(), where);
    QCOMPARE(laidOut(t), userLaidOut);
  }

  void aMaximisedWindowStartsMaximised() {
    TestWindow t;
    t.window->showMaximized();
    QTRY_VERIFY(t.window->isMaximized());
    t.window->close();
    t.restart();
    showAndSettle(*t.window);
    QVERIFY(t.window->isMaximized());
  }

  // A place on a screen that is gone comes back onto the screen there is.
  void aPlaceOffEveryScreenComesBackOntoOne() {
    TestWindow t;
    {
      QWidget elsewhere;
      elsewhere.setGeometry(40000, 30000, 800, 500);
      QFile file(placeFile(t));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(elsewhere.saveGeometry());
    }
    t.restart();
    QVERIFY(t.window->placeRestored());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(t.window->frameGeometry().topLeft()),
             qPrintable(QStringLiteral("%1,%2").arg(t.window->x()).arg(t.window->y())));
    QCOMPARE(t.window->size(), QSize(800, 500));
  }

  void aFileThatHoldsNoPlaceIsPassedOver() {
    TestWindow t;
    {
      QFile file(placeFile(t));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("not a place");
    }
    t.restart();
    QVERIFY(!t.window->placeRestored());
    QCOMPARE(t.window->outerWidthTwips(), 9120.0);
  }
};

NETSKIM_TEST_MAIN(WindowPlaceTest)
#include "window_place_test.moc"
