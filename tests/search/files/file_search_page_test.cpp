// The file tab end to end in the real window: the page sends its search to the loopback
// server, lists the files and directories of the pages it gets back, pages on while pages come
// back full, and opens a row's path through the URL opener.
#include "app/tab_strip.h"
#include "list_actions.h"
#include "named.h"
#include "request_lines.h"
#include "search/files/file_search_page.h"
#include "tab_driver.h"
#include "test_main.h"
#include "tests/search/files/file_result_page.h"
#include "window_page_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QUrl>

using namespace netskim;
using namespace netskim::test;

namespace {

using Fixture = WindowPageFixture<FileSearchPage>;
using fixtures::fileResultsPage;
using fixtures::FtpDirectory;
using fixtures::FtpFile;
using fixtures::ftpDirectories;
using fixtures::ftpFiles;

Reply resultsPage(const std::vector<FtpFile>& files,
                  const std::vector<FtpDirectory>& directories = {}) {
  return Reply::ok(QByteArray::fromStdString(fileResultsPage(files, directories)));
}

const Reply kNothingFound = Reply::ok(QByteArray::fromStdString(fixtures::kNothingFoundPage));

// Shows the file tab of the window with `files` and `directories` listed, as the site's answer
// would list them.
void listEntries(Fixture& t, const std::vector<FtpFile>& files,
                 const std::vector<FtpDirectory>& directories = {}) {
  QVERIFY(t.showTab(*t.page));
  t.page->receiveBody(fileResultsPage(files, directories));
}

const QByteArray kDirectHeaders =
    QByteArray::fromStdString(searchRequestHeaders("127.0.0.1", false));
const QByteArray kProxyHeaders =
    QByteArray::fromStdString(searchRequestHeaders("www.ftpfinder.net", true));

}  // namespace

class FileSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void asksForOffsetsOnceAPageCameBackFull_data() {
    QTest::addColumn<bool>("viaProxy");
    QTest::addColumn<QByteArray>("requestStart");
    QTest::addColumn<QByteArray>("headers");
    QTest::newRow("direct") << false << QByteArray("GET ") << kDirectHeaders;
    QTest::newRow("proxy") << true << QByteArray("GET http://www.ftpfinder.net") << kProxyHeaders;
  }

  void asksForOffsetsOnceAPageCameBackFull() {
    QFETCH(bool, viaProxy);
    QFETCH(QByteArray, requestStart);
    QFETCH(QByteArray, headers);
    Fixture t;
    if (viaProxy) useProxyToTheSites(t);
    t.server.defaultReply = resultsPage(ftpFiles(20));
    QVERIFY(search(t, "  gimp  tar "));
    const QByteArray start = requestStart + "/cgi-bin/s?t=f&d=&l=en&m=20&q=gimp++tar";
    const auto request = [&](int offset) {
      return start + "&f=" + QByteArray::number(offset) + headers;
    };
    QCOMPARE(t.server.requests(), QList<QByteArray>({start + headers}));
    QVERIFY(t.page->pageCameBackFull());
    QSlider* slider = named<QSlider>(t.page, "Slider4");
    QVERIFY(slider->isEnabled());
    QCOMPARE(moveSliderTo(t, 2), request(21));
    QCOMPARE(moveSliderTo(t, 1), request(1));
    // At the end of the window it moves on by nine pages, with no end of its own.
    QCOMPARE(moveSliderTo(t, 10), request(181));
    QCOMPARE(std::pair(slider->minimum(), slider->maximum()), std::pair(10, 19));
    QCOMPARE(moveSliderTo(t, 19), request(361));
    QCOMPARE(std::pair(slider->minimum(), slider->maximum()), std::pair(19, 28));
    QVERIFY(slider->isEnabled());
    QCOMPARE(named<QTreeWidget>(t.page, "ListView4")->topLevelItemCount(), 20);
  }

  void aNewSearchAsksForItsFirstPageWithoutAnOffset() {
    Fixture t;
    t.server.defaultReply = resultsPage(ftpFiles(20));
    QVERIFY(search(t, "gimp"));
    QVERIFY(moveSliderTo(t, 3).contains("&q=gimp&f=41 "));
    t.server.defaultReply = resultsPage(ftpFiles(3));
    QVERIFY(search(t, "xv"));
    QVERIFY(t.server.requests().last().startsWith("GET /cgi-bin/s?t=f&d=&l=en&m=20&q=xv HTTP/1.1"));
    QCOMPARE(named<QSlider>(t.page, "Slider4")->value(), 1);
    QVERIFY(!named<QSlider>(t.page, "Slider4")->isEnabled());
    QVERIFY(!t.page->pageCameBackFull());
  }

  void listsFilesThenDirectoriesUpToAPage_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("directories");
    QTest::addColumn<int>("fileRows");
    QTest::addColumn<int>("directoryRows");
    QTest::addColumn<bool>("paging");
    QTest::newRow("20 files") << 20 << 0 << 20 << 0 << true;
    QTest::newRow("25 files") << 25 << 0 << 21 << 0 << true;
    QTest::newRow("12 files, 10 directories") << 12 << 10 << 12 << 8 << true;
    QTest::newRow("5 files") << 5 << 0 << 5 << 0 << false;
  }

  void listsFilesThenDirectoriesUpToAPage() {
    QFETCH(int, files);
    QFETCH(int, directories);
    QFETCH(int, fileRows);
    QFETCH(int, directoryRows);
    QFETCH(bool, paging);
    Fixture t;
    const std::vector<FtpFile> fileList = ftpFiles(files);
    const std::vector<FtpDirectory> directoryList = ftpDirectories(directories);
    t.server.queue(resultsPage(fileList, directoryList));
    QVERIFY(search(t, "file"));
    QStringList names, paths, sizes;
    for (int i = 0; i < fileRows; ++i) {
      const FtpFile& f = fileList[static_cast<std::size_t>(i)];
      names << QString::fromStdString(f.name);
      paths << QString::fromStdString(f.path);
      sizes << QString::fromStdString(f.size);
    }
    for (int i = 0; i < directoryRows; ++i) {
      const FtpDirectory& d = directoryList[static_cast<std::size_t>(i)];
      names << QString::fromStdString(d.name);
      paths << QString::fromStdString(d.path);
      sizes << QStringLiteral("<Dir>");
    }
    QTreeWidget* list = named<QTreeWidget>(t.page, "ListView4");
    QCOMPARE(columnTexts(list, 0), names);
    QCOMPARE(columnTexts(list, 1), paths);
    QCOMPARE(columnTexts(list, 2), sizes);
    QCOMPARE(named<QSlider>(t.page, "Slider4")->isEnabled(), paging);
    QCOMPARE(t.page->pageCameBackFull(), paging);
    QVERIFY(t.messages.shown.isEmpty());
  }

  void showsSizesTrimmedAndNamesAndPathsAsWritten() {
    Fixture t;
    t.server.queue(Reply::ok(
        "<form></form><b>   4 096  </b><a href=ftp://ftp.one.test/my docs/read me.txt "
        "class=file> read me.txt </a>"
        "<b> 12</b><a href=\"ftp://ftp.one.test/q.txt\" class=file>q.txt</a>"));
    QVERIFY(search(t, "read"));
    QTreeWidget* list = named<QTreeWidget>(t.page, "ListView4");
    QCOMPARE(columnTexts(list, 0), QStringList({" read me.txt ", "q.txt"}));
    QCOMPARE(columnTexts(list, 1), QStringList({"ftp://ftp.one.test/my docs/read me.txt",
                                                "\"ftp://ftp.one.test/q.txt\""}));
    QCOMPARE(columnTexts(list, 2), QStringList({"4 096", "12"}));
  }

  void tellsWhenNothingOrNothingMoreWasFound() {
    Fixture t;
    t.server.queue(kNothingFound);
    QVERIFY(search(t, "nothing"));
    QCOMPARE(t.messages.texts(), QStringList({"No site found"}));
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Information);
    QCOMPARE(t.messages.shown.first().title, QStringLiteral("Netskim"));
    QVERIFY(!named<QSlider>(t.page, "Slider4")->isEnabled());

    t.server.queue(resultsPage(ftpFiles(20)));
    QVERIFY(search(t, "file"));
    t.server.queue(kNothingFound);
    QVERIFY(!moveSliderTo(t, 2).isEmpty());
    QCOMPARE(t.messages.texts(), QStringList({"No site found", "No more site found"}));
    // The rows of the page before stay, the slider back on it, and the paging ends there.
    QVERIFY(!named<QSlider>(t.page, "Slider4")->isEnabled());
    QCOMPARE(named<QSlider>(t.page, "Slider4")->value(), 1);
    QCOMPARE(named<QTreeWidget>(t.page, "ListView4")->topLevelItemCount(), 20);
    // The paging mark stays for the rest of this search.
    QVERIFY(t.page->pageCameBackFull());
  }

  // Paging by keyboard to a short last page: the slider disables itself, and the keyboard
  // goes on in the list, not in the tab bar, whose arrow keys would turn to another tab.
  void theKeyboardStaysInThePageWhenTheSliderDisablesItself() {
    Fixture t;
    QVERIFY(t.showTab(*t.page));
    t.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
    QTabBar* tabs = t.window->tabStrip->tabs();
    t.server.defaultReply = resultsPage(ftpFiles(20));
    QVERIFY(search(t, "tool"));
    QSlider* slider = named<QSlider>(t.page, "Slider4");
    slider->setFocus();
    QVERIFY(slider->hasFocus());
    for (const int rows : {20, 7}) {
      t.server.defaultReply = resultsPage(ftpFiles(rows));
      const int before = t.server.requests().size();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
      QVERIFY(t.server.waitForRequests(before + 1));
      QVERIFY(waitUntil(
          [&] { return named<QTreeWidget>(t.page, "ListView4")->topLevelItemCount() == rows; }));
    }
    QCOMPARE(slider->value(), 3);
    QVERIFY(!slider->isEnabled());
    QCOMPARE(QApplication::focusWidget(), named<QTreeWidget>(t.page, "ListView4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(tabs->currentIndex(), t.tabOf(*t.page));
  }

  void opensTheSelectedRowsPath_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("opened");
    QTest::newRow("file") << 1 << "ftp://ftp.one.test/pub/file2.tar.gz";
    QTest::newRow("directory") << 3 << "ftp://ftp.two.test/pub/dir1/";
  }

  void opensTheSelectedRowsPath() {
    QFETCH(int, row);
    QFETCH(QString, opened);
    Fixture t;
    listEntries(t, ftpFiles(3), ftpDirectories(2));
    doubleClickRow(named<QTreeWidget>(t.page, "ListView4"), row);
    QCOMPARE(t.urls.opened, QStringList({opened}));
    // Enter on the list is the keyboard's way to the same.
    t.urls.opened.clear();
    named<QTreeWidget>(t.page, "ListView4")->setFocus();
    QTest::keyClick(named<QTreeWidget>(t.page, "ListView4"), Qt::Key_Return);
    QCOMPARE(t.urls.opened, QStringList({opened}));
    QVERIFY(t.messages.shown.isEmpty());
  }

  // The row holds the address as the page wrote it, read as UTF-8; the desktop gets its
  // characters beyond ASCII percent-encoded as UTF-8, not read twice.
  void opensAPathOfAUtf8PageEncodedOnce() {
    Fixture t;
    t.server.queue(siteAnswer(
        fileResultsPage({{"caf\xc3\xa9.txt", "ftp://ftp.test/pub/caf\xc3\xa9.txt", "12"}})));
    QVERIFY(search(t, "cafe"));
    QCOMPARE(named<QTreeWidget>(t.page, "ListView4")->topLevelItem(0)->text(0),
             QString::fromUtf8("café.txt"));
    QVERIFY(t.showTab(*t.page));
    doubleClickRow(named<QTreeWidget>(t.page, "ListView4"), 0);
    QCOMPARE(t.urls.opened.size(), 1);
    QCOMPARE(QUrl(t.urls.opened.value(0), QUrl::TolerantMode).toEncoded(),
             QByteArray("ftp://ftp.test/pub/caf%C3%A9.txt"));
  }

  void opensNothingWithoutASelectedRow() {
    Fixture t;
    listEntries(t, ftpFiles(2));
    named<QTreeWidget>(t.page, "ListView4")->clearSelection();
    QTest::mouseDClick(
        named<QTreeWidget>(t.page, "ListView4")->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(5, named<QTreeWidget>(t.page, "ListView4")->viewport()->height() - 5));
    QVERIFY(t.urls.opened.isEmpty());
    QVERIFY(t.messages.shown.isEmpty());
  }

  void refusesAPathThatIsNoWebOrFtpAddress_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("smb") << "smb://share.test/x.exe";
    QTest::newRow("quoted") << "\"ftp://ftp.one.test/q.txt\"";
  }

  void refusesAPathThatIsNoWebOrFtpAddress() {
    QFETCH(QString, path);
    Fixture t;
    listEntries(t, {{"x", path.toStdString(), "1"}});
    doubleClickRow(named<QTreeWidget>(t.page, "ListView4"), 0);
    QVERIFY(t.urls.opened.isEmpty());
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Exclamation);
    QVERIFY2(t.messages.shown.first().text.endsWith("\r\n" + path),
             qPrintable(t.messages.shown.first().text));
  }

  void tipsHowToOpenOnceFilesAreListed() {
    Fixture t;
    listEntries(t, {});
    QWidget* viewport = named<QTreeWidget>(t.page, "ListView4")->viewport();
    moveMouseOver(viewport, QPoint(10, 10));
    QCOMPARE(named<QTreeWidget>(t.page, "ListView4")->toolTip(), QString());
    t.page->receiveBody(fileResultsPage(ftpFiles(2)));
    moveMouseOver(viewport, QPoint(12, 12));
    QCOMPARE(named<QTreeWidget>(t.page, "ListView4")->toolTip(),
             QStringLiteral("Double Click FileName to download"));
  }
};

NETSKIM_TEST_MAIN(FileSearchTest)
#include "file_search_page_test.moc"
