// Ctrl+C in every result list of the real window copies the selected rows as a table.
#include "app/tab_strip.h"
#include "app/tabs.h"
#include "test_main.h"
#include "test_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

class ListCopyTest : public QObject {
  Q_OBJECT

 private slots:
  // Every tab of the list; one without a result list (the image tab) has nothing to copy.
  void ctrlCCopiesTheSelectedRows_data() {
    QTest::addColumn<int>("tab");
    for (std::size_t i = 0; i < windowTabs().size(); ++i)
      QTest::newRow(windowTabs()[i].name) << static_cast<int>(i);
  }

  void ctrlCCopiesTheSelectedRows() {
    QFETCH(int, tab);
    TestWindow t;
    auto* rows = t.window->pages()[std::size_t(tab)]->findChild<QTreeWidget*>();
    if (!rows) QSKIP("the tab has no result list");
    t.window->show();
    t.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
    t.window->tabStrip->tabs()->setCurrentIndex(tab);
    const int columns = rows->columnCount();
    for (int r = 1; r <= 3; ++r) {
      QStringList cells;
      for (int c = 1; c <= columns; ++c) cells << QStringLiteral("r%1c%2").arg(r).arg(c);
      if (r == 3) cells[0] = QStringLiteral("with\ta tab\r\nand a line end");
      new QTreeWidgetItem(rows, cells);
    }
    rows->topLevelItem(2)->setSelected(true);
    rows->topLevelItem(0)->setSelected(true);
    rows->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(rows, QKeySequence::Copy);

    QStringList first, last;
    for (int c = 1; c <= columns; ++c) {
      first << QStringLiteral("r1c%1").arg(c);
      last << (c == 1 ? QStringLiteral("with a tab  and a line end") : QStringLiteral("r3c%1").arg(c));
    }
    QCOMPARE(QGuiApplication::clipboard()->text(),
             first.join('\t') + "\n" + last.join('\t') + "\n");
  }
};

NETSKIM_TEST_MAIN(ListCopyTest)
#include "list_copy_test.moc"
