// The proportional layout on the real main window: the first resize after start-up moves
// nothing, later ones scale every control from the recorded layout.
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "clipped_texts.h"
#include "named.h"
#include "search/downloads/download_search_page.h"
#include "search/page_check/page_check_page.h"
#include "search/web/web_search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/status_panels.h"
#include "ui/twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>

#include <cmath>
#include <map>
#include <numeric>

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

std::vector<int> columnWidths(const QTreeWidget* list) {
  std::vector<int> widths;
  for (int column = 0; column < list->columnCount(); ++column)
    widths.push_back(list->columnWidth(column));
  return widths;
}

// Everything the layout sets, control by control: place, font, columns, tabs.
QStringList layoutState(const MainWindow& w) {
  QStringList state;
  const auto describe = [&](const QWidget* control) {
    QString line = QStringLiteral("%1 (%2,%3 %4x%5) %6pt")
                       .arg(control->objectName())
                       .arg(control->x())
                       .arg(control->y())
                       .arg(control->width())
                       .arg(control->height())
                       .arg(control->font().pointSizeF());
    if (const auto* list = qobject_cast<const QTreeWidget*>(control))
      for (int width : columnWidths(list)) line += QStringLiteral(" %1").arg(width);
    state << line;
  };
  describe(w.tabStrip);
  const QTabBar* tabs = w.tabStrip->tabs();
  describe(tabs);
  for (int i = 0; i < tabs->count(); ++i)
    state << QStringLiteral("tab %1 (%2,%3 %4x%5)")
                 .arg(i)
                 .arg(tabs->tabRect(i).x())
                 .arg(tabs->tabRect(i).y())
                 .arg(tabs->tabRect(i).width())
                 .arg(tabs->tabRect(i).height());
  for (const SearchPage* page : w.pages()) {
    describe(page);
    for (const QWidget* control : page->layoutControls()) describe(control);
  }
  return state;
}

// The designed texts of every tab page and of the tab strip that do not show whole.
QStringList clippedInWindow(const MainWindow& w) {
  const int pagesTop = w.pages().front()->y() - w.tabStrip->y();
  QStringList clipped = clippedTexts(*w.tabStrip, pagesTop);
  for (const SearchPage* page : w.pages()) clipped << clippedTexts(*page);
  return clipped;
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void theFirstResizeAfterStartUpMovesNothing() {
    TestWindow t;
    MainWindow& w = *t.window;
    const int fontSize = named<QLabel>(&t.page<WebSearchPage>(), "Label1")->font().pointSize();
    // Resized while hidden: the window meets this size as its first resize when shown.
    w.setOuterSizeTwips(2 * 9120, 6510);
    showAndSettle(w);
    QCOMPARE(w.outerWidthTwips(), 2 * 9120.0);
    QCOMPARE(twipsOf(named<QLabel>(&t.page<WebSearchPage>(), "Label1")), QRect(120, 480, 855, 255));
    QCOMPARE(twipsOf(named<QTreeWidget>(&t.page<WebSearchPage>(), "ListView1")),
             QRect(45, 960, 8655, 3300));
    QCOMPARE(twipsOf(w.tabStrip), QRect(0, 360, 9015, 5175));
    QCOMPARE(named<QLabel>(&t.page<WebSearchPage>(), "Label1")->font().pointSize(), fontSize);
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

    // Twice the width and height: lefts, widths and fonts double; tops and heights grow by
    // the share of the height above the first 400 twips, in whole twips and then pixels.
    w.setOuterSizeTwips(2 * 9120, 2 * 6510);
    QVERIFY(waitUntil([&] { return twipsOf(control).width() == 2 * designed.width(); }));
    const auto vertical = [](int twips) {
      return int(pixelsToTwips(twipsToPixels(std::floor(twips * (2 * 6510 - 400.0) / 6110))));
    };
    QCOMPARE(twipsOf(control), QRect(2 * designed.left(), vertical(designed.top()),
                                     2 * designed.width(), vertical(designed.height())));
    QCOMPARE(control->font().pointSize(), 2 * fontSize);

    // Twice the width alone: the font the layout gives is too tall for a box of the designed
    // height where the control shows a text, which then takes the largest font that fits.
    w.setOuterSizeTwips(2 * 9120, 6510);
    QVERIFY(waitUntil([&] { return twipsOf(control).height() == designed.height(); }));
    QCOMPARE(twipsOf(control), QRect(2 * designed.left(), designed.top(), 2 * designed.width(),
                                     designed.height()));
    QVERIFY(control->font().pointSizeF() <= 2 * fontSize);
    QCOMPARE(clippedTexts(*control, w.pages().front()->y() - w.tabStrip->y()), QStringList());

    // Back at the recorded size everything stands where it was designed.
    w.setOuterSizeTwips(9120, 6510);
    QVERIFY(waitUntil([&] { return twipsOf(control).width() == designed.width(); }));
    QCOMPARE(twipsOf(control), designed);
    QCOMPARE(control->font().pointSize(), fontSize);
  }

  // The design font does not fit every designed text into its box ("Files Found:", the match
  // modes): those controls show a smaller font, and the download list's five columns share
  // its width.
  void everyDesignedTextShowsWholeAtTheStartSize() {
    TestWindow t;
    MainWindow& w = *t.window;
    showAndSettle(w);
    for (int tab = 0; tab < w.tabStrip->tabs()->count(); ++tab) {
      w.tabStrip->tabs()->setCurrentIndex(tab);
      QVERIFY(w.pages()[static_cast<std::size_t>(tab)]->isVisible());
      QCOMPARE(clippedInWindow(w), QStringList());
    }
    const QTreeWidget* list = named<QTreeWidget>(&t.page<DownloadSearchPage>(), "ListView3");
    const int across = list->width() - 2 * list->frameWidth() -
                       list->verticalScrollBar()->sizeHint().width();
    const std::vector<int> columns = columnWidths(list);
    QVERIFY2(std::accumulate(columns.begin(), columns.end(), 0) <= across,
             "the download list's columns need scrolling sideways");
  }

  // From the start size to half as large again, to twice as large and back: the result
  // lists' columns grow with their lists, every caption stays whole (the tab row follows the
  // font the layout gives it), and back at the start everything stands as it stood.
  void resizingKeepsColumnsAndCaptionsInProportion() {
    TestWindow t;
    MainWindow& w = *t.window;
    showAndSettle(w);
    const QStringList start = layoutState(w);
    std::map<const QTreeWidget*, std::pair<int, std::vector<int>>> startColumns;
    for (const QTreeWidget* list : w.findChildren<QTreeWidget*>())
      startColumns[list] = {list->width(), columnWidths(list)};
    QCOMPARE(startColumns.size(), std::size_t{4});
    const QTreeWidget* listView1 = named<QTreeWidget>(&t.page<WebSearchPage>(), "ListView1");

    const struct { const char* name; double factor; } steps[] = {
        {"1.5x", 1.5}, {"2x", 2.0}, {"back to start", 1.0}};
    for (const auto& step : steps) {
      w.setOuterSizeTwips(9120 * step.factor, 6510 * step.factor);
      const int listWidth = twipsToPixels(std::floor(8655 * step.factor));
      QVERIFY2(waitUntil([&] { return listView1->width() == listWidth; }), step.name);
      for (const auto& [list, designed] : startColumns) {
        const double ratio = static_cast<double>(list->width()) / designed.first;
        const std::vector<int> columns = columnWidths(list);
        for (std::size_t c = 0; c < columns.size(); ++c)
          QVERIFY2(std::abs(columns[c] - designed.second[c] * ratio) <= 1,
                   qPrintable(QStringLiteral("%1 %2 column %3: %4, not %5 x %6")
                                  .arg(step.name, list->objectName())
                                  .arg(c)
                                  .arg(columns[c])
                                  .arg(designed.second[c])
                                  .arg(ratio)));
      }
      const QStringList clipped = clippedInWindow(w);
      QVERIFY2(clipped.isEmpty(), qPrintable(step.name + (": " + clipped.join("; "))));
    }
    QCOMPARE(layoutState(w), start);
  }

  // A column the user widened keeps its share of the list from then on.
  void aColumnSetByHandGrowsFromItsNewWidth() {
    TestWindow t;
    MainWindow& w = *t.window;
    showAndSettle(w);
    QTreeWidget* list = named<QTreeWidget>(&t.page<WebSearchPage>(), "ListView1");
    list->header()->resizeSection(0, 100);
    w.setOuterSizeTwips(2 * 9120, 2 * 6510);
    QVERIFY(waitUntil([&] { return list->width() == twipsToPixels(2 * 8655); }));
    QCOMPARE(list->columnWidth(0), 200);
    w.setOuterSizeTwips(9120, 6510);
    QVERIFY(waitUntil([&] { return list->width() == twipsToPixels(8655); }));
    QCOMPARE(list->columnWidth(0), 100);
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
    QCOMPARE(w.toolbar->geometry(), QRect(0, 0, client->width(), twipsToPixels(360)));
    QCOMPARE(w.statusPanels->geometry(),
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
    QCOMPARE(twipsOf(named<QTreeWidget>(&t.page<PageCheckPage>(), "ListView2")).width(), 4320);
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
