// What every keyword tab does alike, as KeywordSearchPage gives it, through the real window.
#include "tab_driver.h"
#include "test_main.h"
#include "test_window.h"

#include <QLineEdit>
#include <QPushButton>

using namespace netskim;
using namespace netskim::test;

class KeywordSearchPageTest : public QObject {
  Q_OBJECT

 private slots:
  // An empty keyword box is told and nothing is asked; blanks are keywords and are asked for.
  void asksForKeywords_data() {
    QTest::addColumn<int>("tab");  // among the window's keyword tabs
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<bool>("asked");
    const TestWindow t;
    const std::vector<KeywordSearchPage*> tabs = t.keywordTabs();
    for (int i = 0; i < int(tabs.size()); ++i) {
      const QByteArray caption = tabs[i]->caption().toUtf8();
      QTest::newRow(caption + ", empty") << i << QString() << false;
      QTest::newRow(caption + ", blanks") << i << QStringLiteral("   ") << true;
    }
  }

  void asksForKeywords() {
    QFETCH(int, tab);
    QFETCH(QString, keywords);
    QFETCH(bool, asked);
    TestWindow t;
    KeywordSearchPage& page = *t.keywordTabs().at(tab);
    keywordBox(page)->setText(keywords);
    page.searchButton()->click();
    if (asked) {
      QVERIFY(t.server.waitForRequests(1));
      return;
    }
    QCOMPARE(t.messages.texts(), QStringList({"Please enter keyword/s to search!!!"}));
    QVERIFY(atRest(page));
    QCOMPARE(t.server.connections(), 0);
  }
};

NETSKIM_TEST_MAIN(KeywordSearchPageTest)
#include "keyword_search_page_test.moc"
