// The earlier searches every entry box of the real window offers: kept across a restart in a
// file of their own, found by any part of the text, picked and searched by the keyboard,
// forgotten by File > Clear Search History, not kept while File > Keep Search History is off,
// and a file that cannot be written told once.
#include "app/tab_strip.h"
#include "named.h"
#include "settings/search_history.h"
#include "test_main.h"
#include "test_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

using namespace netskim;
using namespace netskim::test;

namespace {

// A box and the tab it stands on; the page check needs an address and keywords both.
struct Box {
  int tab;
  const char* name;
};
constexpr Box kWebKeywords{0, "Text1"};

void showWindow(TestWindow& t) {
  t.window->show();
  t.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
}

QLineEdit* boxOf(const TestWindow& t, const Box& box) {
  t.window->tabStrip->tabs()->setCurrentIndex(box.tab);
  return named<QLineEdit>(t.window, box.name);
}

QString pageAddress(const TestWindow& t) {
  return QStringLiteral("http://127.0.0.1:%1/page").arg(t.server.port());
}

// Searches with `text` in the box, as Enter there (or the page check's Search button) does,
// and waits for the request.
void searchWith(TestWindow& t, const Box& box, const QString& text) {
  QLineEdit* entry = boxOf(t, box);
  const int before = t.server.requests().size();
  if (box.tab == 1) {
    named<QLineEdit>(t.window, "Text4")->setText(pageAddress(t));
    named<QLineEdit>(t.window, "Text5")->setText(QStringLiteral("word"));
  }
  entry->setText(text);
  if (box.tab == 1)
    named<QPushButton>(t.window, "Command2")->click();
  else
    QTest::keyClick(entry, Qt::Key_Return);
  QVERIFY(t.server.waitForRequests(before + 1));
  QVERIFY(waitUntil([&] { return !t.window->pages()[box.tab]->statusTimer().isActive(); }));
}

// What the box's list offers for what it holds now.
QStringList offered(QLineEdit* box) {
  QCompleter* completer = box->completer();
  completer->setCompletionPrefix(box->text());
  QStringList entries;
  QAbstractItemModel* model = completer->completionModel();
  for (int row = 0; row < model->rowCount(); ++row)
    entries << model->index(row, 0).data().toString();
  return entries;
}

// A key as the user presses it: the open list has the keyboard, else the box.
void press(QLineEdit* box, Qt::Key key) {
  QAbstractItemView* list = box->completer()->popup();
  QTest::keyClick(list->isVisible() ? static_cast<QWidget*>(list) : box, key);
}

QByteArray fileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the user was told of the history; an empty result page tells its own.
QList<ShownMessage> historyMessages(const TestWindow& t) {
  QList<ShownMessage> told;
  for (const ShownMessage& message : t.messages.shown)
    if (message.text.startsWith("The search history")) told << message;
  return told;
}

QString historyFile(const TestWindow& t) { return t.directory.filePath("SearchHistory.txt"); }

}  // namespace

class SearchHistoryBookTest : public QObject {
  Q_OBJECT

 private slots:
  void everyBoxOffersItsSearchesAfterARestart_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::newRow("web") << 0 << "Text1";
    QTest::newRow("page check address") << 1 << "Text4";
    QTest::newRow("page check keywords") << 1 << "Text5";
    QTest::newRow("images") << 2 << "Text7";
    QTest::newRow("downloads") << 3 << "Text10";
    QTest::newRow("files") << 4 << "Text11";
  }

  void everyBoxOffersItsSearchesAfterARestart() {
    QFETCH(int, tab);
    QFETCH(QString, box);
    const QByteArray name = box.toLatin1();
    const Box searched{tab, name.constData()};
    TestWindow t;
    showWindow(t);
    // The address box takes addresses: the same words in the page's path.
    const auto typed = [&](QString words) {
      return box == "Text4" ? pageAddress(t) + "/" + words.replace(' ', '_') : words;
    };
    searchWith(t, searched, typed("Debian Tools"));
    searchWith(t, searched, typed("日本 café"));
    searchWith(t, searched, typed("debian tools"));
    // The history goes to its own file; the settings file is not touched.
    QVERIFY(QFile::exists(historyFile(t)));
    QVERIFY(!QFile::exists(t.directory.filePath("Netskim.ini")));
    t.restart();
    showWindow(t);
    QLineEdit* entry = boxOf(t, searched);
    entry->setFocus();
    entry->clear();
    // Most recent first; the same search in other letters is another search.
    QCOMPARE(offered(entry),
             QStringList({typed("debian tools"), typed("日本 café"), typed("Debian Tools")}));
    // Typed text matches anywhere, whatever its case.
    QTest::keyClicks(entry, QStringLiteral("TOOL"));
    QVERIFY(entry->completer()->popup()->isVisible());
    QCOMPARE(offered(entry), QStringList({typed("debian tools"), typed("Debian Tools")}));
    entry->setText(QString::fromUtf8("CAFÉ"));
    QCOMPARE(offered(entry), QStringList({typed("日本 café")}));
    // A box offers only its own.
    if (box != "Text1") QCOMPARE(offered(boxOf(t, kWebKeywords)), QStringList());
  }

  // Down opens the whole list, Down again picks the latest, Enter searches it.
  void theKeyboardPicksAndSearches() {
    TestWindow t;
    showWindow(t);
    searchWith(t, kWebKeywords, QStringLiteral("older"));
    searchWith(t, kWebKeywords, QStringLiteral("latest"));
    QLineEdit* entry = boxOf(t, kWebKeywords);
    entry->clear();
    entry->setFocus();
    const int before = t.server.requests().size();
    press(entry, Qt::Key_Down);
    QVERIFY(waitUntil([&] { return entry->completer()->popup()->isVisible(); }));
    QCOMPARE(entry->completer()->completionCount(), 2);
    press(entry, Qt::Key_Down);
    press(entry, Qt::Key_Return);
    QVERIFY(t.server.waitForRequests(before + 1));
    QCOMPARE(entry->text(), QStringLiteral("latest"));
    QVERIFY(t.server.requests().last().contains("q=latest"));
    QVERIFY(!entry->completer()->popup()->isVisible());
  }

  // Enter in the open list, nothing picked, searches what was typed.
  void enterInTheListSearchesTheTypedText() {
    TestWindow t;
    showWindow(t);
    searchWith(t, kWebKeywords, QStringLiteral("debian tools"));
    QLineEdit* entry = boxOf(t, kWebKeywords);
    entry->clear();
    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("debian"));
    QVERIFY(entry->completer()->popup()->isVisible());
    const int before = t.server.requests().size();
    press(entry, Qt::Key_Return);
    QVERIFY(t.server.waitForRequests(before + 1));
    QVERIFY(t.server.requests().last().contains("q=debian "));
  }

  void theMenuClearsTheHistory() {
    TestWindow t;
    showWindow(t);
    searchWith(t, kWebKeywords, QStringLiteral("debian"));
    searchWith(t, {3, "Text10"}, QStringLiteral("editor"));
    t.window->clearSearchHistoryAction->trigger();
    QCOMPARE(offered(boxOf(t, kWebKeywords)), QStringList());
    QCOMPARE(offered(boxOf(t, {3, "Text10"})), QStringList());
    QCOMPARE(fileText(historyFile(t)), QByteArray("Netskim search history 1\nkeep\tyes\n"));
    t.restart();
    QCOMPARE(offered(boxOf(t, kWebKeywords)), QStringList());
    // Searches are kept again from then on.
    searchWith(t, kWebKeywords, QStringLiteral("qt"));
    QCOMPARE(offered(boxOf(t, kWebKeywords)), QStringList({"qt"}));
  }

  void nothingIsKeptWhileKeepingIsOff() {
    TestWindow t;
    showWindow(t);
    QVERIFY(t.window->keepSearchHistoryAction->isChecked());
    searchWith(t, kWebKeywords, QStringLiteral("before"));
    t.window->keepSearchHistoryAction->trigger();
    QVERIFY(!t.window->keepSearchHistoryAction->isChecked());
    // Turning it off forgets what was kept, in the window and in the file.
    QCOMPARE(offered(boxOf(t, kWebKeywords)), QStringList());
    searchWith(t, kWebKeywords, QStringLiteral("while off"));
    QCOMPARE(offered(boxOf(t, kWebKeywords)), QStringList());
    QCOMPARE(fileText(historyFile(t)), QByteArray("Netskim search history 1\nkeep\tno\n"));
    QVERIFY(!QFile::exists(t.directory.filePath("Netskim.ini")));
    t.restart();
    QVERIFY(!t.window->keepSearchHistoryAction->isChecked());
    searchWith(t, kWebKeywords, QStringLiteral("after restart"));
    QCOMPARE(offered(boxOf(t, kWebKeywords)), QStringList());
    t.window->keepSearchHistoryAction->trigger();
    searchWith(t, kWebKeywords, QStringLiteral("on again"));
    QCOMPARE(offered(boxOf(t, kWebKeywords)), QStringList({"on again"}));
  }

  // A data directory that cannot take the file is told once; the window remembers the
  // searches until it closes.
  void aDirectoryThatCannotBeWrittenIsToldOnce() {
    TestWindow t;
    // Below a plain file: nothing can be made there, also by root.
    QFile blocker(t.directory.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t.dataDirectory = t.directory.filePath("blocker/data").toStdString();
    t.restart();
    showWindow(t);
    searchWith(t, kWebKeywords, QStringLiteral("first"));
    searchWith(t, kWebKeywords, QStringLiteral("second"));
    const QList<ShownMessage> told = historyMessages(t);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].icon, MessageIcon::Exclamation);
    QCOMPARE(told[0].text,
             "The search history could not be saved to " + t.directory.filePath("blocker/data") +
                 "/SearchHistory.txt:\r\nNot a directory\r\n"
                 "Searches are remembered until the program ends.");
    boxOf(t, kWebKeywords)->clear();
    QCOMPARE(offered(boxOf(t, kWebKeywords)), QStringList({"second", "first"}));
  }

  // In a read-only directory the file as it was stays whole.
  void aReadOnlyDirectoryKeepsTheOldFile() {
    if (geteuid() == 0) QSKIP("root may write into a read-only directory");
    TestWindow t;
    showWindow(t);
    searchWith(t, kWebKeywords, QStringLiteral("kept"));
    const QByteArray old = fileText(historyFile(t));
    QVERIFY(QFile::setPermissions(t.directory.path(), QFile::ReadOwner | QFile::ExeOwner));
    searchWith(t, kWebKeywords, QStringLiteral("not written"));
    QFile::setPermissions(t.directory.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(historyMessages(t).size(), 1);
    QVERIFY(historyMessages(t)[0].text.contains("Permission denied"));
    QCOMPARE(fileText(historyFile(t)), old);
    // No half-written file stays beside it.
    QCOMPARE(QDir(t.directory.path()).entryList({"*SearchHistory*"}, QDir::Files | QDir::Hidden),
             QStringList({"SearchHistory.txt"}));
  }
};

NETSKIM_TEST_MAIN(SearchHistoryBookTest)
#include "search_history_book_test.moc"
