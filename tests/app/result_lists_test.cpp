// The result lists in the real window on the demo sites' pages: every column of the web,
// download and file lists sorted both ways and back, a sorted download row resolved into
// its own program, the filter of the list in front, and every list's columns in sight at
// the start size and larger.
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "list_actions.h"
#include "named.h"
#include "search/downloads/download_link.h"
#include "search/downloads/download_search_page.h"
#include "search/filter_bar.h"
#include "search/result_list.h"
#include "site-layouts/http_message.h"
#include "test_main.h"
#include "test_window.h"
#include "tools/demo-sites/catalogue_results_page.h"
#include "tools/demo-sites/corpus.h"
#include "tools/demo-sites/file_results_page.h"
#include "tools/demo-sites/ftp_listing.h"
#include "tools/demo-sites/web_results_page.h"
#include "ui/twips.h"

#include <QAction>
#include <QCollator>
#include <QSignalSpy>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace netskim;
using namespace netskim::test;

namespace {

constexpr int kWebTab = 0;
constexpr int kDownloadTab = 3;
constexpr int kFileTab = 4;

// The demo sites' words: pages full of rows of every kind.
const std::string kWords = "lib";

Reply page(const std::string& body) {
  Reply reply;
  reply.bytes = QByteArray::fromStdString(sites::httpResponse(body));
  return reply;
}

struct Tab {
  int index;
  const char* list;
  const char* keywordBox;
  const char* button;
};

Tab tabOf(int index) {
  switch (index) {
    case kWebTab: return {kWebTab, "ListView1", "Text1", "Command1"};
    case kDownloadTab: return {kDownloadTab, "ListView3", "Text10", "Command4"};
    default: return {kFileTab, "ListView4", "Text11", "Command5"};
  }
}

// The demo site's first result page of the tab for kWords.
Reply demoPage(int tab, const Endpoints& endpoints) {
  const demo::Corpus& corpus = demo::bundledCorpus();
  if (tab == kWebTab) return page(demo::webResultsPage(corpus, kWords, 0));
  if (tab == kDownloadTab)
    return page(demo::catalogueResultsPage(corpus, kWords, 1, endpoints.catalogueHost));
  return page(demo::fileResultsPage(demo::ftpListing(corpus), kWords, 1));
}

void showWindow(TestWindow& t) {
  t.window->show();
  t.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
}

// Brings the tab to the front, searches it for kWords and waits for the rows.
QTreeWidget* search(TestWindow& t, int index) {
  const Tab tab = tabOf(index);
  t.window->tabStrip->tabs()->setCurrentIndex(tab.index);
  t.server.queue(demoPage(tab.index, t.endpoints));
  auto* box = t.window->findChild<QLineEdit*>(tab.keywordBox);
  auto* list = t.window->findChild<QTreeWidget*>(tab.list);
  box->setText(QString::fromStdString(kWords));
  QTest::keyClick(box, Qt::Key_Return);
  const bool listed = waitUntil([&] {
    return list->topLevelItemCount() > 0 &&
           t.window->findChild<QPushButton*>(tab.button)->isEnabled();
  });
  return listed ? list : nullptr;
}

void clickHeader(QTreeWidget* list, int column) {
  QHeaderView* header = list->header();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The order a person expects, written apart from the list's own: a size by its bytes before
// any text, texts by collation with case folded and numbers read as numbers, "-" and empty
// cells last either way.
struct Expected {
  QCollator collator{QLocale(QLocale::English)};
  Expected() {
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
  }
  static bool missing(const QString& cell) {
    return cell.trimmed().isEmpty() || cell.trimmed() == QLatin1String("-");
  }
  static std::optional<double> bytes(const QString& cell) {
    static const QRegularExpression size(
        QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]+)?)\\s*(KB|MB)?\\s*$"));
    const QRegularExpressionMatch match = size.match(cell);
    if (!match.hasMatch()) return std::nullopt;
    const double unit = match.captured(2) == QLatin1String("KB")   ? 1024.0
                        : match.captured(2) == QLatin1String("MB") ? 1024.0 * 1024
                                                                   : 1.0;
    return match.captured(1).toDouble() * unit;
  }
  // Negative when a comes first ascending.
  int compare(const QString& a, const QString& b) const {
    const std::optional<double> x = bytes(a), y = bytes(b);
    if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
    if (x || y) return x ? -1 : 1;
    return collator.compare(a, b);
  }
  // Whether the column's cells stand in `order`.
  bool inOrder(const QStringList& cells, Qt::SortOrder order) const {
    for (qsizetype i = 1; i < cells.size(); ++i) {
      const QString& a = cells[i - 1];
      const QString& b = cells[i];
      if (missing(a) || missing(b)) {
        if (missing(a) && !missing(b)) return false;
        continue;
      }
      const int c = compare(a, b);
      if (order == Qt::AscendingOrder ? c > 0 : c < 0) return false;
    }
    return true;
  }
};

QStringList rowsOf(const QTreeWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) rows << rowText(list, i);
  return rows;
}

// Whether the list's last column ends inside what the list shows across, and every column
// is wide enough for its header's text; what is wrong, else empty.
QString columnsOutOfSight(const QTreeWidget* list) {
  const QHeaderView* header = list->header();
  const int last = list->columnCount() - 1;
  const int right = header->sectionViewportPosition(last) + header->sectionSize(last);
  if (right > list->viewport()->width())
    return QStringLiteral("%1: columns end at %2 of %3")
        .arg(list->objectName())
        .arg(right)
        .arg(list->viewport()->width());
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  for (int c = 0; c <= last; ++c) {
    const int needed =
        header->fontMetrics().horizontalAdvance(list->headerItem()->text(c)) + 2 * margin;
    if (header->sectionSize(c) < needed)
      return QStringLiteral("%1 column %2: %3 of %4")
          .arg(list->objectName())
          .arg(c)
          .arg(header->sectionSize(c))
          .arg(needed);
  }
  return {};
}

}  // namespace

class ResultListsTest : public QObject {
  Q_OBJECT

 private slots:
  void sortsEveryColumnBothWaysAndBack_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("web") << kWebTab;
    QTest::newRow("download") << kDownloadTab;
    QTest::newRow("file") << kFileTab;
  }

  void sortsEveryColumnBothWaysAndBack() {
    QFETCH(int, tab);
    TestWindow t;
    showWindow(t);
    QTreeWidget* list = search(t, tab);
    QVERIFY(list);
    QVERIFY(list->topLevelItemCount() >= 10);
    const QStringList site = rowsOf(list);
    QStringList sorted = site;
    sorted.sort();
    const Expected expected;
    for (int column = 0; column < list->columnCount(); ++column) {
      const QString name = list->headerItem()->text(column);
      clickHeader(list, column);
      QVERIFY2(expected.inOrder(columnTexts(list, column), Qt::AscendingOrder),
               qPrintable(name + ": " + columnTexts(list, column).join(" | ")));
      QCOMPARE(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
      clickHeader(list, column);
      QVERIFY2(expected.inOrder(columnTexts(list, column), Qt::DescendingOrder),
               qPrintable(name + ": " + columnTexts(list, column).join(" | ")));
      QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
      // Whole rows moved, none lost.
      QStringList moved = rowsOf(list);
      moved.sort();
      QCOMPARE(moved, sorted);
      clickHeader(list, column);
      QCOMPARE(rowsOf(list), site);
      QCOMPARE(list->header()->sortIndicatorSection(), -1);
    }
    // A sorted list takes the next search's rows in the site's order.
    clickHeader(list, 0);
    QVERIFY(search(t, tab));
    QCOMPARE(rowsOf(list), site);
  }

  // The download list sorted by name, descending: the first row shown resolves its own
  // program's link, not the first the site gave.
  void aSortedDownloadRowResolvesItsOwnProgram() {
    TestWindow t;
    showWindow(t);
    QTreeWidget* list = search(t, kDownloadTab);
    QVERIFY(list);
    const QString firstOfSite = list->topLevelItem(0)->text(0);
    clickHeader(list, 0);
    clickHeader(list, 0);
    const QString shownFirst = list->topLevelItem(0)->text(0);
    QVERIFY(shownFirst != firstOfSite);
    const demo::Entry* entry = nullptr;
    for (const demo::Entry& each : demo::bundledCorpus().entries)
      if (QString::fromStdString(each.name) == shownFirst) entry = &each;
    QVERIFY(entry);
    t.server.queue(page(demo::programPage(*entry, "http://dl.test/chosen.zip")));
    const int before = static_cast<int>(t.server.requests().size());
    doubleClickRow(list, 0);
    QVERIFY(t.server.waitForRequests(before + 1));
    const std::string path =
        linkRequestPath(demo::programLink(*entry, t.endpoints.catalogueHost));
    QVERIFY2(t.server.requests().last().startsWith(QByteArray::fromStdString("GET " + path + " ")),
             t.server.requests().last().constData());
    QVERIFY(waitUntil([&] { return !t.urls.opened.isEmpty(); }));
    QCOMPARE(t.urls.opened, QStringList({"http://dl.test/chosen.zip"}));
  }

  // Ctrl+F (View > Filter List) in the window: the list in front hides what the box's text
  // is not in; the count tells; Esc clears and hides it without stopping anything; the next
  // search keeps the text; nothing of it is sent.
  void filtersTheListInFront() {
    TestWindow t;
    showWindow(t);
    QTreeWidget* list = search(t, kWebTab);
    QVERIFY(list);
    const int all = list->topLevelItemCount();
    const int requests = static_cast<int>(t.server.requests().size());
    QCOMPARE(t.window->filterAction->shortcut(), QKeySequence(QKeySequence::Find));
    QTest::keyClick(t.window.get(), Qt::Key_F, Qt::ControlModifier);
    auto* box = t.window->findChild<QLineEdit*>("FilterBox");
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(box->hasFocus());
    // A word of the first row's title, typed in capitals.
    const QString word = list->topLevelItem(0)->text(1).split(' ').first().toUpper();
    QTest::keyClicks(box, word);
    int shown = 0;
    for (int i = 0; i < all; ++i) {
      const bool holds = list->topLevelItem(i)->text(0).contains(word, Qt::CaseInsensitive) ||
                         list->topLevelItem(i)->text(1).contains(word, Qt::CaseInsensitive);
      QCOMPARE(list->topLevelItem(i)->isHidden(), !holds);
      shown += holds;
    }
    QVERIFY(shown >= 1 && shown < all);
    auto* count = t.window->findChild<QLabel*>("FilterCount");
    QCOMPARE(count->text(), QStringLiteral("%1 of %2 shown").arg(shown).arg(all));

    // The next search keeps the filter and applies it to the new rows.
    QVERIFY(search(t, kWebTab));
    QCOMPARE(box->text(), word);
    QCOMPARE(count->text(), QStringLiteral("%1 of %2 shown").arg(shown).arg(all));
    QCOMPARE(static_cast<int>(t.server.requests().size()), requests + 1);

    box->setFocus();
    QSignalSpy stops(t.window->stopAction, &QAction::triggered);
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(stops.count(), 0);
    QVERIFY(!box->isVisible());
    QCOMPARE(box->text(), QString());
    for (int i = 0; i < all; ++i) QVERIFY(!list->topLevelItem(i)->isHidden());
    QVERIFY(t.messages.shown.isEmpty());

    // The image tab has no list: nothing to filter.
    t.window->tabStrip->tabs()->setCurrentIndex(2);
    t.window->filterAction->trigger();
    QVERIFY(!box->isVisible());
  }

  // The window's layout moves and sizes the list by its whole box: the filter box keeps to
  // that box's bottom edge at every size, and gives the list all of it back when hidden.
  void theFilterBoxKeepsToTheListsBoxAsTheWindowResizes() {
    TestWindow t;
    showWindow(t);
    QTreeWidget* list = search(t, kWebTab);
    QVERIFY(list);
    const QRect designed = list->geometry();
    t.window->filterAction->trigger();
    auto* bar = t.window->findChild<FilterBar*>("ListFilter");
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->geometry().bottom(), designed.bottom());
    for (const double factor : {1.5, 2.0, 1.0}) {
      t.window->setOuterSizeTwips(9120 * factor, 6510 * factor);
      const int width = twipsToPixels(std::floor(8655 * factor));
      QVERIFY(waitUntil([&] { return list->width() == width; }));
      QCOMPARE(list->geometry().bottom() + 1, bar->geometry().top());
      QCOMPARE(bar->width(), list->width());
      QVERIFY(bar->geometry().bottom() > list->geometry().bottom());
    }
    QCOMPARE(bar->geometry().bottom(), designed.bottom());
    QTest::keyClick(bar->box(), Qt::Key_Escape);
    QCOMPARE(list->geometry(), designed);
  }

  void everyColumnStaysInSight_data() {
    QTest::addColumn<double>("factor");
    QTest::newRow("start size") << 1.0;
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
  }

  // With rows enough for the scroll bar, on every tab with a list.
  void everyColumnStaysInSight() {
    QFETCH(double, factor);
    TestWindow t;
    showWindow(t);
    t.window->setOuterSizeTwips(9120 * factor, 6510 * factor);
    for (int tab = 0; tab < t.window->tabStrip->tabs()->count(); ++tab) {
      t.window->tabStrip->tabs()->setCurrentIndex(tab);
      ResultList* list = t.window->pages()[static_cast<std::size_t>(tab)]->resultList();
      if (!list) continue;
      QStringList cells;
      for (int c = 0; c < list->columnCount(); ++c) cells << QStringLiteral("a cell");
      for (int i = 0; i < 60; ++i) list->addRow(cells);
      QTRY_VERIFY(list->verticalScrollBar()->isVisible());
      QTRY_COMPARE(columnsOutOfSight(list), QString());
    }
  }
};

NETSKIM_TEST_MAIN(ResultListsTest)
#include "result_lists_test.moc"
