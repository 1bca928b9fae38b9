// The proportional layout on the real main window: the first resize after start-up moves
// nothing, later ones scale every control from the recorded layout.
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "search/page/page_check_page.h"
#include "search/web/web_search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/status_panels.h"
#include "ui/twips.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

namespace {

// left, top, width, height in twips, as the layout reads them.
QRect twipsOf(const QWidget* widget) {
  const QRect box = widget->geometry();
  return QRect(int(pixelsToTwips(box.x())), int(pixelsToTwips(box.y())),
               int(pixelsToTwips(box.width())), int(pixelsToTwips(box.height())));
}

void showAndSettle(MainWindow& w) {
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void theFirstResizeAfterStartUpMovesNothing() {
    TestWindow t;
    MainWindow& w = *t.window;
    const int fontSize = t.page<WebSearchPage>().Label1->font().pointSize();
    // Resized while hidden: the window meets this size as its first resize when shown.
    w.setOuterSizeTwips(2 * 9120, 6510);
    showAndSettle(w);
    QCOMPARE(w.outerWidthTwips(), 2 * 9120.0);
    QCOMPARE(twipsOf(t.page<WebSearchPage>().Label1), QRect(120, 480, 855, 255));
    QCOMPARE(twipsOf(t.page<WebSearchPage>().ListView1), QRect(45, 960, 8655, 3300));
    QCOMPARE(twipsOf(w.TabStrip1), QRect(0, 360, 9015, 5175));
    QCOMPARE(t.page<WebSearchPage>().Label1->font().pointSize(), fontSize);
  }

  void scalesEveryControlWithTheWindowWithoutDrift_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    const struct { const char* name; QRect box; } table[] = {
        {"Label1", {120, 480, 855, 255}},      {"ListView1", {45, 960, 8655, 3300}},
        {"Command2", {7200, 480, 1215, 375}},  {"Slider4", {1200, 4320, 6135, 255}},
        {"IMGViewer", {45, 960, 8655, 3300}},  {"SFD", {120, 720, 8775, 4695}},
        {"TabStrip1", {0, 360, 9015, 5175}},
    };
    for (const auto& row : table) QTest::newRow(row.name) << QString(row.name) << row.box;
  }

  void scalesEveryControlWithTheWindowWithoutDrift() {
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    TestWindow t;
    MainWindow& w = *t.window;
    auto* control = w.findChild<QWidget*>(name);
    QVERIFY(control);
    const int fontSize = control->font().pointSize();
    QCOMPARE(fontSize % 2, 0);
    showAndSettle(w);

    // Twice the width, the same height: lefts and widths double, tops and heights stay.
    w.setOuterSizeTwips(2 * 9120, 6510);
    QVERIFY(waitUntil([&] { return twipsOf(control).width() == 2 * designed.width(); }));
    QCOMPARE(twipsOf(control), QRect(2 * designed.left(), designed.top(), 2 * designed.width(),
                                     designed.height()));
    QCOMPARE(control->font().pointSize(), 2 * fontSize);

    // Back at the recorded size everything stands where it was designed.
    w.setOuterSizeTwips(9120, 6510);
    QVERIFY(waitUntil([&] { return twipsOf(control).width() == designed.width(); }));
    QCOMPARE(twipsOf(control), designed);
    QCOMPARE(control->font().pointSize(), fontSize);
  }

  void theDockedBarsKeepToTheirEdgesAndHeights_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("shorter") << 9120.0 << 4800.0;
    QTest::newRow("taller") << 9120.0 << 9000.0;
    QTest::newRow("wider and taller") << 12000.0 << 8010.0;
  }

  void theDockedBarsKeepToTheirEdgesAndHeights() {
    QFETCH(double, width);
    QFETCH(double, height);
    TestWindow t;
    MainWindow& w = *t.window;
    showAndSettle(w);
    const QWidget* client = w.centralWidget();
    w.setOuterSizeTwips(width, height);
    QVERIFY(waitUntil([&] { return w.outerHeightTwips() == height; }));
    QVERIFY(waitUntil([&] { return client->height() == w.height() - w.menuBar()->height(); }));
    // Along the top edge and along the bottom edge, as wide as the window, as high as designed.
    QCOMPARE(w.Toolbar1->geometry(), QRect(0, 0, client->width(), twipsToPixels(360)));
    QCOMPARE(w.StatusBar1->geometry(),
             QRect(0, client->height() - twipsToPixels(270), client->width(), twipsToPixels(270)));
    QCOMPARE(client->width(), w.width());
  }

  void aWindowShrunkBelowHalfItsSizeSnapsBackToHalf() {
    TestWindow t;
    MainWindow& w = *t.window;
    showAndSettle(w);
    w.setOuterSizeTwips(3000, 6510);
    QVERIFY(waitUntil([&] { return w.outerWidthTwips() == 9120 / 2; }));
    // Half the recorded width halves every width: 4327 twips, in whole pixels.
    QCOMPARE(twipsOf(t.page<PageCheckPage>().ListView2).width(), 4320);
  }

  void theViewerMadeLaterFillsItsPlaceAsTheWindowScales() {
    TestWindow t;
    MainWindow& w = *t.window;
    showAndSettle(w);
    w.setOuterSizeTwips(2 * 9120, 6510);
    t.showImageTab();
    QWidget* place = w.findChild<QWidget*>("IMGViewer");
    QVERIFY(waitUntil([&] { return twipsOf(place).width() == 2 * 8655; }));
    QCOMPARE(t.viewer()->widget()->geometry(), place->rect());
    w.setOuterSizeTwips(9120, 6510);
    QVERIFY(waitUntil([&] { return twipsOf(place).width() == 8655; }));
    QCOMPARE(t.viewer()->widget()->geometry(), place->rect());
  }
};

NETSKIM_TEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
