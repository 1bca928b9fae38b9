// Addresses in the real window's lists: shown as people read them (decoded where a browser
// decodes them, kept encoded where it keeps them), while Enter opens and Ctrl+C copies the
// address as the page gave it.
#include "app/tab_strip.h"
#include "list_actions.h"
#include "named.h"
#include "site-layouts/http_message.h"
#include "test_main.h"
#include "test_window.h"
#include "tests/search/files/file_result_page.h"
#include "tests/search/web/web_result_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

namespace {

struct AddressRow {
  const char* name;
  const char* address;
  const char* shown;
};

// One table for both lists: the web tab's addresses and the file tab's paths.
const AddressRow kAddresses[] = {
    {"plain", "http://a.test/p?q=1", "http://a.test/p?q=1"},
    {"utf-8 path", "http://a.test/%E6%97%A5%E6%9C%AC", "http://a.test/日本"},
    {"utf-8 query", "http://a.test/s?q=caf%C3%A9", "http://a.test/s?q=café"},
    {"unicode host", "http://xn--wgv71a.jp/%E6%97%A5", "http://日本.jp/日"},
    {"not utf-8", "http://a.test/caf%E9", "http://a.test/caf%E9"},
    {"ascii escapes", "http://a.test/a%2Fb%20c", "http://a.test/a%2Fb%20c"},
    {"bidi override", "http://a.test/a%E2%80%AEgpj.exe", "http://a.test/a%E2%80%AEgpj.exe"},
    {"blank", "http://a.test/a%E3%80%80b", "http://a.test/a%E3%80%80b"},
    {"slash look-alike", "http://a.test/a%EF%BC%8Fb", "http://a.test/a%EF%BC%8Fb"},
    {"look-alike host", "http://xn--80ak6aa92e.com/", "http://xn--80ak6aa92e.com/"},
    {"raw look-alike host", "http://аррӏе.com/", "http://xn--80ak6aa92e.com/"},
};

Reply utf8Page(const std::string& body) {
  Reply reply;
  reply.bytes = QByteArray::fromStdString(
      sites::httpResponse(body, "text/html; charset=utf-8"));
  return reply;
}

// Types a search into the tab's box, presses Enter and waits for the rows.
void search(TestWindow& t, int tab, const char* box, const char* button, QTreeWidget* list) {
  t.window->tabStrip->tabs()->setCurrentIndex(tab);
  auto* keywords = t.window->findChild<QLineEdit*>(box);
  keywords->setText(QStringLiteral("addresses"));
  QTest::keyClick(keywords, Qt::Key_Return);
  auto* searchButton = t.window->findChild<QPushButton*>(button);
  QVERIFY(waitUntil([&] { return searchButton->isEnabled() && list->topLevelItemCount() > 0; }));
}

}  // namespace

class ReadableAddressesTest : public QObject {
  Q_OBJECT

 private slots:
  void listsShowAddressesReadableAndUseThemAsGiven_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("web") << 0;
    QTest::newRow("file") << 4;
  }

  void listsShowAddressesReadableAndUseThemAsGiven() {
    QFETCH(int, tab);
    TestWindow t;
    t.window->show();
    t.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
    const bool web = tab == 0;
    std::string page;
    if (web) {
      fixtures::ResultPage results;
      for (const AddressRow& row : kAddresses) results.results.push_back({row.address, row.name});
      page = fixtures::webResultPage(results);
    } else {
      std::vector<fixtures::FtpFile> files;
      for (const AddressRow& row : kAddresses) files.push_back({row.name, row.address, "1000"});
      page = fixtures::fileResultsPage(files);
    }
    t.server.queue(utf8Page(page));
    auto* list = t.window->findChild<QTreeWidget*>(web ? "ListView1" : "ListView4");
    search(t, tab, web ? "Text1" : "Text11", web ? "Command1" : "Command5", list);
    const int column = web ? 0 : 1;

    QStringList shown, given;
    for (const AddressRow& row : kAddresses) {
      shown << QString::fromUtf8(row.shown);
      given << QString::fromUtf8(row.address);
    }
    QCOMPARE(columnTexts(list, column), shown);

    // Enter on each row opens the address as the page gave it.
    list->setFocus();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      list->clearSelection();
      list->setCurrentItem(list->topLevelItem(i));
      QTest::keyClick(list, Qt::Key_Return);
    }
    QCOMPARE(t.urls.opened, given);

    // Ctrl+C copies them so too.
    list->selectAll();
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(list, QKeySequence::Copy);
    QStringList copied;
    for (const QString& line : QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts))
      copied << line.split('\t').value(column);
    QCOMPARE(copied, given);
  }
};

NETSKIM_TEST_MAIN(ReadableAddressesTest)
#include "readable_addresses_test.moc"
