// The result list every tab shows, on a page of its own: sorting by a header click or the
// keyboard, the filter box, and the columns kept in sight.
#include "list_actions.h"
#include "named.h"
#include "search/filter_bar.h"
#include "search/page_controls.h"
#include "search/result_list.h"
#include "test_main.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <memory>

using namespace netskim;
using namespace netskim::test;

namespace {

// A shown page holding a list with the given column captions, 600 x 300 pixels.
struct ListPage {
  explicit ListPage(const QStringList& columns) {
    page->resize(640, 340);
    std::vector<int> widths(static_cast<std::size_t>(columns.size()), 1200);
    list = makeReportList(page.get(), columns, widths);
    list->setGeometry(10, 10, 600, 300);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
  }
  // One row a text, in column 0 (the other columns say the row's number).
  void addRows(const QStringList& texts) {
    int n = list->topLevelItemCount();
    for (const QString& text : texts) {
      QStringList cells = {text};
      for (int c = 1; c < list->columnCount(); ++c) cells << QStringLiteral("row %1").arg(n);
      list->addRow(cells);
      ++n;
    }
  }

  std::unique_ptr<QWidget> page = std::make_unique<QWidget>();
  ResultList* list = nullptr;
};

void clickHeader(QTreeWidget* list, int column) {
  QHeaderView* header = list->header();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

QStringList shownTexts(const QTreeWidget* list, int column) {
  QStringList texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (!list->topLevelItem(i)->isHidden()) texts << list->topLevelItem(i)->text(column);
  return texts;
}

}  // namespace

class ResultListTest : public QObject {
  Q_OBJECT

 private slots:
  void clicksSortUpDownAndBackToTheSitesOrder_data() {
    QTest::addColumn<QStringList>("site");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    // Collation folds case and reads numbers in texts as numbers; equal texts keep the site's
    // order in both directions.
    QTest::newRow("texts") << QStringList{"banana", "éclair", "Apple", "cherry", "apple 10",
                                          "apple 9", "apple"}
                           << QStringList{"Apple", "apple", "apple 9", "apple 10", "banana",
                                          "cherry", "éclair"}
                           << QStringList{"éclair", "cherry", "banana", "apple 10", "apple 9",
                                          "Apple", "apple"};
    // By bytes; a cell without a size last either way.
    QTest::newRow("sizes") << QStringList{"1.0 MB", "-", "900 KB", "12 KB", "", "2.5 MB"}
                           << QStringList{"12 KB", "900 KB", "1.0 MB", "2.5 MB", "-", ""}
                           << QStringList{"2.5 MB", "1.0 MB", "900 KB", "12 KB", "-", ""};
    QTest::newRow("numbers") << QStringList{"10", "9", "100", "<Dir>"}
                             << QStringList{"9", "10", "100", "<Dir>"}
                             << QStringList{"<Dir>", "100", "10", "9"};
    QTest::newRow("addresses")
        << QStringList{"http://b.test/", "HTTP://A.test/z", "http://a.test/y"}
        << QStringList{"http://a.test/y", "HTTP://A.test/z", "http://b.test/"}
        << QStringList{"http://b.test/", "HTTP://A.test/z", "http://a.test/y"};
  }

  void clicksSortUpDownAndBackToTheSitesOrder() {
    QFETCH(QStringList, site);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    ListPage t({"Name", "Other"});
    t.addRows(site);
    QHeaderView* header = t.list->header();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), -1);

    clickHeader(t.list, 0);
    QCOMPARE(columnTexts(t.list, 0), ascending);
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    clickHeader(t.list, 0);
    QCOMPARE(columnTexts(t.list, 0), descending);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(t.list, 0);
    QCOMPARE(columnTexts(t.list, 0), site);
    QCOMPARE(header->sortIndicatorSection(), -1);
  }

  // Ctrl+1 to Ctrl+9 while the list has the keyboard: the click on that column's header.
  void theKeyboardSortsAsClicksDo() {
    ListPage t({"Name", "Size"});
    t.list->addRow({"b", "2 KB"});
    t.list->addRow({"a", "1.0 MB"});
    t.list->addRow({"c", "1 KB"});
    t.list->setFocus();
    QTest::keyClick(t.list, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(columnTexts(t.list, 0), QStringList({"c", "b", "a"}));
    QCOMPARE(t.list->header()->sortIndicatorSection(), 1);
    QTest::keyClick(t.list, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(columnTexts(t.list, 0), QStringList({"a", "b", "c"}));
    QTest::keyClick(t.list, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(columnTexts(t.list, 0), QStringList({"b", "a", "c"}));
    QTest::keyClick(t.list, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(columnTexts(t.list, 0), QStringList({"a", "b", "c"}));
    // The site's order, whichever way it is asked for.
    t.list->sortBy(-1, Qt::DescendingOrder);
    QCOMPARE(columnTexts(t.list, 0), QStringList({"b", "a", "c"}));
    QCOMPARE(t.list->header()->sortIndicatorSection(), -1);
    t.list->sortStep(0);
        // A column the list does not have changes nothing.
    QTest::keyClick(t.list, Qt::Key_9, Qt::ControlModifier);
    QCOMPARE(t.list->header()->sortIndicatorSection(), 0);
  }

  // The rows move as themselves: the selection, the keyboard's row, the site's place of a
  // row and Ctrl+C (in the order shown) follow them.
  void whatIsBoundToARowFollowsIt() {
    ListPage t({"Name", "Other"});
    t.addRows({"b", "c", "a"});
    t.list->topLevelItem(0)->setSelected(true);
    t.list->topLevelItem(2)->setSelected(true);
    t.list->setCurrentItem(t.list->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    clickHeader(t.list, 0);
    QCOMPARE(columnTexts(t.list, 0), QStringList({"a", "b", "c"}));
    QCOMPARE(t.list->currentItem()->text(0), QString("c"));
    QCOMPARE(t.list->selectedShownRows().size(), 2);
    QCOMPARE(t.list->selectedShownRows()[0]->text(0), QString("a"));
    QCOMPARE(t.list->siteIndex(t.list->topLevelItem(0)), 2);
    QCOMPARE(t.list->siteIndex(t.list->topLevelItem(1)), 0);
    t.list->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(t.list, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("a\trow 2\nb\trow 0\n"));
  }

  // Emptied for a new search or page, the list takes the next rows in the site's order.
  void aNewPageOfRowsComesInTheSitesOrder() {
    ListPage t({"Name"});
    t.addRows({"b", "a"});
    clickHeader(t.list, 0);
    QCOMPARE(columnTexts(t.list, 0), QStringList({"a", "b"}));
    t.list->clear();
    QCOMPARE(t.list->header()->sortIndicatorSection(), -1);
    t.addRows({"z", "y"});
    QCOMPARE(columnTexts(t.list, 0), QStringList({"z", "y"}));
    QCOMPARE(t.list->siteIndex(t.list->topLevelItem(1)), 1);
  }

  // A row's text that changes after it was listed sorts and filters by its new text.
  void aChangedTextSortsAndFiltersAnew() {
    ListPage t({"Name"});
    t.addRows({"b", "a", "c"});
    clickHeader(t.list, 0);
    t.list->topLevelItem(0)->setText(0, QStringLiteral("d"));
    clickHeader(t.list, 0);
    QCOMPARE(columnTexts(t.list, 0), QStringList({"d", "c", "b"}));
    t.list->setFilterText(QStringLiteral("c"));
    QCOMPARE(shownTexts(t.list, 0), QStringList({"c"}));
    t.list->topLevelItem(0)->setText(0, QStringLiteral("dc"));
    QCOMPARE(shownTexts(t.list, 0), QStringList({"dc", "c"}));
  }

  void theFilterHidesRowsWithoutItsTextInAnyColumn_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("count");
    QTest::newRow("first column") << "ÄRGER" << QStringList{"Ärger im Büro"} << "1 of 5 shown";
    QTest::newRow("second column") << "linux" << QStringList{"Ärger im Büro", "Straße"}
                                   << "2 of 5 shown";
    QTest::newRow("folded case") << "STRASSE" << QStringList{} << "0 of 5 shown";
    QTest::newRow("full-width letters")
        << "ＡＢＣ" << QStringList{"abc tools"} << "1 of 5 shown";
    QTest::newRow("ligature") << "ﬁle" << QStringList{"File Manager"} << "1 of 5 shown";
    QTest::newRow("no match across columns") << "büro\nlinux" << QStringList{}
                                             << "0 of 5 shown";
    QTest::newRow("nothing typed") << ""
                                   << QStringList{"Ärger im Büro", "abc tools", "File Manager",
                                                  "Straße", "日本語"}
                                   << "";
    QTest::newRow("CJK") << "日本" << QStringList{"日本語"} << "1 of 5 shown";
  }

  void theFilterHidesRowsWithoutItsTextInAnyColumn() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    QFETCH(QString, count);
    ListPage t({"Name", "OS"});
    t.list->addRow({"Ärger im Büro", "Linux"});
    t.list->addRow({"abc tools", "Windows"});
    t.list->addRow({"File Manager", "Mac"});
    t.list->addRow({"Straße", "Linux/Windows"});
    t.list->addRow({"日本語", "-"});
    t.list->showFilter();
    named<QLineEdit>(t.page.get(), "FilterBox")->setText(typed);
    QCOMPARE(shownTexts(t.list, 0), shown);
    QCOMPARE(t.list->shownRowCount(), shown.size());
    QCOMPARE(named<QLabel>(t.page.get(), "FilterCount")->text(), count);
  }

  // Typed key by key, the box narrows the list at once; Esc clears it and hides the box.
  void typingNarrowsAndEscClears() {
    ListPage t({"Name"});
    t.addRows({"alpha", "alpine", "beta"});
    t.list->setFocus();
    t.list->showFilter();
    auto* box = named<QLineEdit>(t.page.get(), "FilterBox");
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("alp"));
    QCOMPARE(shownTexts(t.list, 0), QStringList({"alpha", "alpine"}));
    QTest::keyClick(box, Qt::Key_H);
    QCOMPARE(shownTexts(t.list, 0), QStringList({"alpha"}));
    QCOMPARE(named<QLabel>(t.page.get(), "FilterCount")->text(), QString("1 of 3 shown"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(shownTexts(t.list, 0), QStringList({"alpha", "alpine"}));
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!named<FilterBar>(t.page.get(), "ListFilter")->isVisible());
    QCOMPARE(box->text(), QString());
    QCOMPARE(shownTexts(t.list, 0), QStringList({"alpha", "alpine", "beta"}));
    QVERIFY(t.list->hasFocus());
  }

  // Rows listed after the filter was set (the next search's) meet it; a sort keeps it.
  void laterRowsMeetTheFilterAndSortingKeepsIt() {
    ListPage t({"Name"});
    t.addRows({"one", "two"});
    t.list->showFilter();
    named<QLineEdit>(t.page.get(), "FilterBox")->setText(QStringLiteral("o"));
    t.list->clear();
    t.addRows({"zoo", "yak", "boo"});
    QCOMPARE(shownTexts(t.list, 0), QStringList({"zoo", "boo"}));
    QCOMPARE(named<QLabel>(t.page.get(), "FilterCount")->text(), QString("2 of 3 shown"));
    clickHeader(t.list, 0);
    QCOMPARE(shownTexts(t.list, 0), QStringList({"boo", "zoo"}));
    QCOMPARE(t.list->shownRowCount(), 2);
  }

  // A row the filter hides is chosen no more: nothing opens or copies what is not seen.
  void aHiddenRowIsNoLongerSelected() {
    ListPage t({"Name"});
    t.addRows({"keep", "drop"});
    t.list->selectAll();
    t.list->setFilterText(QStringLiteral("keep"));
    QCOMPARE(t.list->selectedItems().size(), 1);
    QCOMPARE(t.list->selectedShownRows()[0]->text(0), QString("keep"));
    t.list->setFilterText(QString());
    t.list->selectAll();
    t.list->topLevelItem(1)->setHidden(true);
    QCOMPARE(selectedRowsText(t.list), QString("keep\n"));
  }

  // The box takes the list's bottom edge, below the last row shown; hidden, it gives the
  // list its whole height back.
  void theFilterBoxTakesTheListsBottomEdge() {
    ListPage t({"Name"});
    for (int i = 0; i < 40; ++i) t.list->addRow({QStringLiteral("row %1").arg(i)});
    t.list->showFilter();
    auto* bar = named<FilterBar>(t.page.get(), "ListFilter");
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry().bottom(), 309);
    QCOMPARE(bar->geometry().left(), 10);
    QCOMPARE(bar->width(), 600);
    QCOMPARE(t.list->geometry().bottom() + 1, bar->geometry().top());
    t.list->scrollToItem(t.list->topLevelItem(39));
    QVERIFY(t.list->viewport()->rect().contains(
        t.list->visualItemRect(t.list->topLevelItem(39))));
    // The window's layout gives the list a new box: the box keeps to its bottom edge.
    t.list->setGeometry(20, 20, 500, 200);
    QCOMPARE(bar->geometry().bottom(), 219);
    QCOMPARE(t.list->geometry().bottom() + 1, bar->geometry().top());
    t.list->move(30, 30);
    QCOMPARE(bar->geometry().bottom(), 229);
    t.list->closeFilter();
    QCOMPARE(t.list->geometry(), QRect(30, 30, 500, 200));
  }

  // A list made narrower, and a larger font: every column in sight, none narrower than its
  // header's text.
  void theColumnsKeepInSight() {
    ListPage t({"Program Name", "Description", "OS", "File Size", "License"});
    const auto across = [&] {
      return t.list->width() - 2 * t.list->frameWidth() -
             t.list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t.list);
    };
    const auto inSight = [&] {
      int total = 0;
      for (int c = 0; c < t.list->columnCount(); ++c) {
        if (t.list->columnWidth(c) < t.list->header()->sectionSizeHint(c)) return false;
        total += t.list->columnWidth(c);
      }
      return total <= across();
    };
    t.list->fitColumns();
    QVERIFY(inSight());
    for (const int width : {420, 900, 520}) {
      t.list->resize(width, 300);
      QTRY_VERIFY2(inSight(), qPrintable(QString::number(width)));
    }
    QFont larger = t.list->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    t.list->setFont(larger);
    QTRY_VERIFY(inSight());
  }
};

NETSKIM_TEST_MAIN(ResultListTest)
#include "result_list_test.moc"
