// The proportional layout on the real main window: the first resize after start-up moves
// nothing, later ones scale every control from the recorded layout.
#include "app/main_window.h"
#include "app/status_panels.h"
#include "app/tab_strip.h"
#include "app/twips.h"
#include "search/page/page_check_page.h"
#include "search/web/web_search_page.h"
#include "test_main.h"
#include "test_window.h"

#include <QLabel>
#include <QPushButton>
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
    const int fontSize = w.STI->Label1->font().pointSize();
    // Resized while hidden: the window meets this size as its first resize when shown.
    w.setOuterSizeTwips(2 * 9120, 6510);
    showAndSettle(w);
    QCOMPARE(w.outerWidthTwips(), 2 * 9120.0);
    QCOMPARE(twipsOf(w.STI->Label1), QRect(120, 480, 855, 255));
    QCOMPARE(twipsOf(w.STI->ListView1), QRect(45, 960, 8655, 3300));
    QCOMPARE(twipsOf(w.StatusBar1), QRect(0, 5550, 9000, 270));
    QCOMPARE(w.STI->Label1->font().pointSize(), fontSize);
  }

  void scalesEveryControlWithTheWindowWithoutDrift_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    const struct { const char* name; QRect box; } table[] = {
        {"Label1", {120, 480, 855, 255}},      {"ListView1", {45, 960, 8655, 3300}},
        {"Command2", {7200, 480, 1215, 375}},  {"Slider4", {1200, 4320, 6135, 255}},
        {"IMGViewer", {45, 960, 8655, 3300}},  {"SFD", {120, 720, 8775, 4695}},
        {"TabStrip1", {0, 360, 9015, 5175}},   {"Toolbar1", {0, 0, 9000, 360}},
        {"StatusBar1", {0, 5550, 9000, 270}},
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

  void aWindowShrunkBelowHalfItsSizeSnapsBackToHalf() {
    TestWindow t;
    MainWindow& w = *t.window;
    showAndSettle(w);
    w.setOuterSizeTwips(3000, 6510);
    QVERIFY(waitUntil([&] { return w.outerWidthTwips() == 9120 / 2; }));
    // Half the recorded width halves every width: 4327 twips, in whole pixels.
    QCOMPARE(twipsOf(w.SPS->ListView2).width(), 4320);
  }
};

NETSKIM_TEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
