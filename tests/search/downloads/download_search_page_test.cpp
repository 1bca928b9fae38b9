// The download tab end to end: the page sends its search to the loopback server, lists the
// programs of the pages it gets back, and resolves a row into its download address on the
// second socket.
#include "named.h"
#include "page_fixture.h"
#include "list_actions.h"
#include "page_limit_text.h"
#include "request_lines.h"
#include "search/downloads/download_search_page.h"
#include "tab_driver.h"
#include "test_main.h"
#include "tests/search/downloads/download_result_page.h"
#include "window_page_fixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

namespace {

using Fixture = PageFixture<DownloadSearchPage>;
using fixtures::CataloguePage;
using fixtures::cataloguePage;
using fixtures::Program;
using fixtures::programs;

Reply resultsPage(const CataloguePage& page) {
  return Reply::ok(QByteArray::fromStdString(cataloguePage(page)));
}

// A program page whose script sends the browser on to `address`, written as `written`
// would have it ("'ADDRESS' ;" and the like).
Reply programPage(const std::string& written) {
  return Reply::ok(QByteArray::fromStdString(
      "<html><head><script>\nvar newlocation = " + written +
      "\nsetTimeout(function() { location.href = newlocation; }, 3000);\n</script></head>"
      "<body>Your download starts in a moment.</body></html>\n"));
}

QStringList linksOf(const DownloadSearchPage& page) {
  QStringList links;
  for (const std::string& link : page.redirectLinks()) links << QString::fromStdString(link);
  return links;
}

void showPage(QWidget* page) {
  page->show();
  QVERIFY(QTest::qWaitForWindowExposed(page));
}

bool waitWindowShown(const DownloadSearchPage* downloads) {
  return downloads->waitWindow() && downloads->waitWindow()->isVisible();
}

// Lists `list` as the catalogue's answer would, without a search.
void listPrograms(Fixture& t, const std::vector<Program>& list) {
  t.page->receiveBody(cataloguePage({list}));
  showPage(t.page.get());
}

const QByteArray kDirectHeaders =
    QByteArray::fromStdString(searchRequestHeaders("127.0.0.1", false));
const QByteArray kProxyHeaders =
    QByteArray::fromStdString(searchRequestHeaders("www.softcatalogue.net", true));

}  // namespace

class DownloadSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void asksForPagesByNumber_data() {
    QTest::addColumn<bool>("viaProxy");
    QTest::addColumn<QByteArray>("requestStart");
    QTest::addColumn<QByteArray>("headers");
    QTest::newRow("direct") << false << QByteArray("GET ") << kDirectHeaders;
    QTest::newRow("proxy") << true << QByteArray("GET http://www.softcatalogue.net")
                           << kProxyHeaders;
  }

  void asksForPagesByNumber() {
    QFETCH(bool, viaProxy);
    QFETCH(QByteArray, requestStart);
    QFETCH(QByteArray, headers);
    Fixture t;
    if (viaProxy) useProxyToTheSites(t);
    t.server.defaultReply = resultsPage({programs(25), "400"});
    QVERIFY(search(t, "  text  editor "));
    const auto request = [&](int page) {
      return requestStart + "/3120-20-0-" + QByteArray::number(page) +
             "-5.html?qt=text++editor&ca=20" + headers;
    };
    QCOMPARE(t.server.requests(), QList<QByteArray>({request(1)}));
    QSlider* slider = named<QSlider>(t.page, "Slider3");
    QCOMPARE(moveSliderTo(t, 4), request(4));
    // At the end of the first window the slider goes on to the page limit.
    QCOMPARE(moveSliderTo(t, 10), request(10));
    QCOMPARE(slider->maximum(), 13);
    QCOMPARE(slider->minimum(), 1);
    QCOMPARE(moveSliderTo(t, 13), request(13));
    QCOMPARE(slider->maximum(), 13);
    QCOMPARE(named<QTreeWidget>(t.page, "ListView3")->topLevelItemCount(), 25);
    QCOMPARE(t.page->redirectLinks().size(), std::size_t{25});
  }

  void aPageLimitOfTwoReachesPageTwo() {
    Fixture t;
    t.server.defaultReply = resultsPage({programs(25), "50"});
    QVERIFY(search(t, "x"));
    QVERIFY(moveSliderTo(t, 2).startsWith("GET /3120-20-0-2-5.html?qt=x&ca=20 "));
    QCOMPARE(named<QSlider>(t.page, "Slider3")->maximum(), 2);
    QCOMPARE(named<QSlider>(t.page, "Slider3")->minimum(), 1);
  }

  void listsTheProgramsAndPagesByTheCount_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("pageLimit");
    QTest::addColumn<bool>("sliderEnabled");
    QTest::addColumn<int>("sliderMaximum");
    QTest::newRow("25") << "25" << "" << false << 10;
    QTest::newRow("26") << "26" << "1" << true << 1;
    QTest::newRow("37") << "37" << "1" << true << 1;
    QTest::newRow("38") << "38" << "2" << true << 2;
    QTest::newRow("224") << "224" << "9" << true << 9;
    QTest::newRow("225") << "225" << "13" << true << 10;
  }

  void listsTheProgramsAndPagesByTheCount() {
    QFETCH(QString, count);
    QFETCH(QString, pageLimit);
    QFETCH(bool, sliderEnabled);
    QFETCH(int, sliderMaximum);
    Fixture t;
    std::vector<Program> list = programs(3);
    list[0].pick = true;
    list[1].description = "Editor and a pick";  // "pick" out of the marker's reach
    list[2].licence = " Free ";
    t.server.queue(resultsPage({list, count.toStdString()}));
    QVERIFY(search(t, "program"));
    DownloadSearchPage* downloads = t.page.get();
    QCOMPARE(named<QLabel>(downloads, "Label15")->text(), count);
    QCOMPARE(columnTexts(named<QTreeWidget>(downloads, "ListView3"), 0),
             QStringList({"program1", "program2", "program3"}));
    QCOMPARE(columnTexts(named<QTreeWidget>(downloads, "ListView3"), 1),
             QStringList({"Program number 1", "Editor and a pick", "Program number 3"}));
    QCOMPARE(columnTexts(named<QTreeWidget>(downloads, "ListView3"), 2),
             QStringList({"Linux", "Linux", "Linux"}));
    QCOMPARE(columnTexts(named<QTreeWidget>(downloads, "ListView3"), 3),
             QStringList({"1 KB", "2 KB", "3 KB"}));
    QCOMPARE(columnTexts(named<QTreeWidget>(downloads, "ListView3"), 4),
             QStringList({"Free", "Free", " Free "}));
    QCOMPARE(linksOf(*downloads), QStringList({QString::fromStdString(list[0].link),
                                               QString::fromStdString(list[1].link),
                                               QString::fromStdString(list[2].link)}));
    QCOMPARE(QString::fromStdString(pageLimitText(*downloads)), pageLimit);
    QCOMPARE(named<QSlider>(downloads, "Slider3")->isEnabled(), sliderEnabled);
    QCOMPARE(named<QSlider>(downloads, "Slider3")->maximum(), sliderMaximum);
    QVERIFY(t.messages.shown.isEmpty());
  }

  void aSmallSearchKeepsTheEarlierPageLimit() {
    Fixture t;
    t.server.queue(resultsPage({programs(25), "300"}));
    t.server.queue(resultsPage({programs(2), "2"}));
    QVERIFY(search(t, "program"));
    QVERIFY(search(t, "program1"));
    QCOMPARE(pageLimitText(*t.page), std::string("13"));
    QVERIFY(!named<QSlider>(t.page, "Slider3")->isEnabled());
    QCOMPARE(named<QTreeWidget>(t.page, "ListView3")->topLevelItemCount(), 2);
    QCOMPARE(named<QLabel>(t.page, "Label15")->text(), QStringLiteral("2"));
  }

  void tellsWhenNoSoftwareWasFound() {
    Fixture t;
    t.server.queue(resultsPage({programs(3)}));
    t.server.queue(Reply::ok("<html><body>Found: <b>0</b> programs</body></html>"));
    QVERIFY(search(t, "program"));
    QVERIFY(search(t, "nothing"));
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Information);
    QCOMPARE(t.messages.shown.first().title, QStringLiteral("Netskim"));
    QCOMPARE(t.messages.shown.first().text, QStringLiteral("No Software Found"));
    QCOMPARE(named<QLabel>(t.page, "Label15")->text(), QStringLiteral("0"));
    QCOMPARE(named<QTreeWidget>(t.page, "ListView3")->topLevelItemCount(), 0);
    QVERIFY(t.page->redirectLinks().empty());
  }

  void aMissingFieldRepeatsTheRowBeforeAndKeepsThePairs() {
    Fixture t;
    const std::vector<Program> list = programs(3);
    std::string page = cataloguePage({list});
    page.replace(page.rfind("OS:"), 3, "Os:");
    t.server.queue(Reply::ok(QByteArray::fromStdString(page)));
    QVERIFY(search(t, "program"));
    QTreeWidget* rows = named<QTreeWidget>(t.page, "ListView3");
    QCOMPARE(columnTexts(rows, 0), QStringList({"program1", "program2", "program3"}));
    QCOMPARE(columnTexts(rows, 3), QStringList({"1 KB", "2 KB", "2 KB"}));
    QCOMPARE(linksOf(*t.page), QStringList({QString::fromStdString(list[0].link),
                                            QString::fromStdString(list[1].link),
                                            QString::fromStdString(list[1].link)}));
  }

  void resolvesARowIntoItsDownload_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("requestPath");
    QTest::addColumn<QString>("opened");
    QTest::newRow("two escaped slashes")
        << "/redir?pid=2&destUrl=http%3A%2F%2Fwww.cat.test%2Fprogram%2F2.html"
        << "'http%3A%2F%2Fdl.test%2Ffiles%2Fa%20b.zip' ;"
        << "/%2Fwww.cat.test%2Fprogram%2F2.html?pid=2&destUrl=http%3A%2F%2Fwww.cat.test%2Fprogram"
           "%2F2.html"
        << "http://dl.test/files/a%20b.zip";
    QTest::newRow("redir twice") << "/redir?from=redir&u=%2Fp.html"
                                 << "\"http://dl.test/p.zip\" ;"
                                 << "/p.html?from=p.html&u=%2Fp.html"
                                 << "http://dl.test/p.zip";
    QTest::newRow("quote without blank") << "/redir?u=%2Fp.html"
                                         << "'ftp://dl.test/p.zip';"
                                         << "/p.html?u=%2Fp.html" << "ftp://dl.test/p.zi";
    QTest::newRow("no address: the home page")
        << "/redir?u=%2Fp.html" << "nothing" << "/p.html?u=%2Fp.html" << "http://127.0.0.1";
    QTest::newRow("an empty answer: the home page")
        << "/redir?u=%2Fp.html" << "empty" << "/p.html?u=%2Fp.html" << "http://127.0.0.1";
  }

  void resolvesARowIntoItsDownload() {
    QFETCH(QString, link);
    QFETCH(QString, written);
    QFETCH(QString, requestPath);
    QFETCH(QString, opened);
    Fixture t;
    std::vector<Program> list = programs(3);
    list[1].link = link.toStdString();
    listPrograms(t, list);
    Reply page = written == "nothing" ? Reply::ok("<html>Moved</html>")
                 : written == "empty"   ? Reply{}
                                        : programPage(written.toStdString());
    page.trickleChunk = 16;  // the wait window stays up a while
    t.server.queue(page);
    doubleClickRow(named<QTreeWidget>(t.page, "ListView3"), 1);
    QVERIFY(waitWindowShown(t.page.get()));
    QCOMPARE(QString::fromStdString(t.page->resolvingPath()), requestPath);
    QVERIFY(waitUntil([&] { return !t.urls.opened.isEmpty(); }));
    QCOMPARE(t.urls.opened, QStringList({opened}));
    QCOMPARE(t.server.requests(),
             QList<QByteArray>({"GET " + requestPath.toLatin1() + kDirectHeaders}));
    QVERIFY(!waitWindowShown(t.page.get()));
    QCOMPARE((*named<HttpExchange>(t.page, "DownSock")).stateCode(), 0);
    QVERIFY(t.messages.shown.isEmpty());
    // The search's own socket, timer and status are not touched.
    QCOMPARE(t.page->exchange().stateCode(), 0);
    QCOMPARE(t.status.connectionState(), QString());
  }

  void resolvesThroughTheProxy() {
    Fixture t;
    useProxyToTheSites(t);
    listPrograms(t, programs(1));
    t.server.queue(programPage("'http://dl.test/1.zip' ;"));
    QTest::keyClick(named<QTreeWidget>(t.page, "ListView3"), Qt::Key_Down);
    QTest::keyClick(named<QTreeWidget>(t.page, "ListView3"), Qt::Key_Return);
    QVERIFY(waitUntil([&] { return !t.urls.opened.isEmpty(); }));
    QCOMPARE(t.server.requests(),
             QList<QByteArray>({"GET http://www.softcatalogue.net/%2Fwww.cat.test%2Fprogram%2F1"
                                ".html?pid=1&destUrl=http%3A%2F%2Fwww.cat.test%2Fprogram%2F1.html" +
                                kProxyHeaders}));
    QCOMPARE(t.urls.opened, QStringList({"http://dl.test/1.zip"}));
  }

  // A catalogue page whose link holds a line end cannot make the resolution write a request
  // of its own: the proxy gets one request line, the page's bytes percent-encoded in it, and
  // "Proxy-Connection: close" right after.
  void aLinkWithLineEndsCannotSplitTheRequest() {
    WindowPageFixture<DownloadSearchPage> t;
    t.useProxy();
    Program hostile = programs(1)[0];
    hostile.link = "/redir?n=9 HTTP/1.1\r\nX-Injected: yes\r\n\r\nGET http://127.0.0.1:9/smuggled";
    t.server.queue(resultsPage({{hostile}}));
    QVERIFY(t.showTab(*t.page));
    QVERIFY(search(t, "program"));
    QCOMPARE(named<QTreeWidget>(t.page, "ListView3")->topLevelItemCount(), 1);
    t.server.queue(programPage("'http://dl.test/1.zip' ;"));
    doubleClickRow(named<QTreeWidget>(t.page, "ListView3"), 0);
    QVERIFY(waitUntil([&] { return !t.urls.opened.isEmpty(); }));
    QCOMPARE(t.server.requests().size(), 2);
    QCOMPARE(t.server.requests().value(1),
             "GET http://127.0.0.1/redir?n=9%20HTTP/1.1%0D%0AX-Injected:%20yes%0D%0A%0D%0A"
             "GET%20http://127.0.0.1:9/smuggled" +
                 QByteArray::fromStdString(searchRequestHeaders("127.0.0.1", true)));
  }

  void refusesAddressesThatAreNoWebOrFtpPage_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("javascript") << "javascript:alert(1)";
    QTest::newRow("smb") << "smb://share.test/x.exe";
    QTest::newRow("no scheme") << "dl.test/x.zip";
  }

  void refusesAddressesThatAreNoWebOrFtpPage() {
    QFETCH(QString, address);
    Fixture t;
    listPrograms(t, programs(1));
    t.server.queue(programPage("'" + address.toStdString() + "' ;"));
    bool waitWindowGone = false;
    t.messages.whileShown = [&] { waitWindowGone = !waitWindowShown(t.page.get()); };
    doubleClickRow(named<QTreeWidget>(t.page, "ListView3"), 0);
    QVERIFY(waitUntil([&] { return !t.messages.shown.isEmpty(); }));
    QVERIFY(t.urls.opened.isEmpty());
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Exclamation);
    QVERIFY2(t.messages.shown.first().text.endsWith("\r\n" + address),
             qPrintable(t.messages.shown.first().text));
    QVERIFY(waitWindowGone);
  }

  void tellsWhenTheDesktopCouldNotOpenTheDownload() {
    Fixture t;
    t.urls.desktopOpens = false;
    listPrograms(t, programs(1));
    t.server.queue(programPage("'http://dl.test/1.zip' ;"));
    doubleClickRow(named<QTreeWidget>(t.page, "ListView3"), 0);
    QVERIFY(waitUntil([&] { return !t.messages.shown.isEmpty(); }));
    QCOMPARE(t.urls.opened, QStringList({"http://dl.test/1.zip"}));
    QCOMPARE(t.messages.texts(),
             QStringList({"The desktop could not open http://dl.test/1.zip\r\n" +
                          t.urls.failureReason}));
  }

  void anErrorWhileResolvingTakesTheWaitWindowAwayFirst() {
    Fixture t;
    listPrograms(t, programs(2));
    // A name the resolver refuses at once: no lookup leaves the machine.
    t.endpoints.catalogueHost = "no such host";
    bool waitWindowGone = false;
    t.messages.whileShown = [&] { waitWindowGone = !waitWindowShown(t.page.get()); };
    doubleClickRow(named<QTreeWidget>(t.page, "ListView3"), 0);
    QVERIFY(waitUntil([&] { return !t.messages.shown.isEmpty(); }));
    QCOMPARE(t.messages.texts(), QStringList({"Error occurred.\r\nError #: 2\r\nHost not found"}));
    QCOMPARE(t.messages.shown.first().title, QStringLiteral("Error"));
    QVERIFY(waitWindowGone);
    QCOMPARE((*named<HttpExchange>(t.page, "DownSock")).stateCode(), 0);
    QVERIFY(t.urls.opened.isEmpty());
    QCOMPARE(t.status.connectionState(), QString());
  }

  void onlyTheLastOfSeveralSelectedRowsIsResolved() {
    Fixture t;
    listPrograms(t, programs(3));
    t.server.defaultReply = programPage("'http://dl.test/last.zip' ;");
    QTreeWidget* list = named<QTreeWidget>(t.page, "ListView3");
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(t.page->resolvingPath(),
             std::string("/%2Fwww.cat.test%2Fprogram%2F3.html?pid=3&destUrl=http%3A%2F%2Fwww.cat."
                         "test%2Fprogram%2F3.html"));
    QVERIFY(waitUntil([&] { return !t.urls.opened.isEmpty(); }));
    // Nothing is left that could open another: the link socket is closed, no wait window
    // waits, and the server holds no connection that could still answer.
    QCOMPARE((*named<HttpExchange>(t.page, "DownSock")).stateCode(), 0);
    QVERIFY(!waitWindowShown(t.page.get()));
    QVERIFY(waitUntil([&] { return t.server.openConnections() == 0; }));
    QCOMPARE(t.urls.opened, QStringList({"http://dl.test/last.zip"}));
    QVERIFY(t.server.requests().last().contains("%2F3.html?pid=3&"));
  }

  void anEmptyListResolvesNothing() {
    Fixture t;
    showPage(t.page.get());
    QTest::mouseDClick(named<QTreeWidget>(t.page, "ListView3")->viewport(), Qt::LeftButton);
    QTest::keyClick(named<QTreeWidget>(t.page, "ListView3"), Qt::Key_Return);
    QVERIFY(!t.page->waitWindow());
    // A resolution starts its socket at once: none began.
    QCOMPARE(t.page->resolvingPath(), std::string());
    QCOMPARE((*named<HttpExchange>(t.page, "DownSock")).stateCode(), 0);
    QCOMPARE(t.server.connections(), 0);
  }

  void theListTellsHowToDownloadOnceItHoldsRows() {
    Fixture t;
    showPage(t.page.get());
    QWidget* viewport = named<QTreeWidget>(t.page, "ListView3")->viewport();
    moveMouseOver(viewport, QPoint(10, 10));
    QCOMPARE(named<QTreeWidget>(t.page, "ListView3")->toolTip(), QString());
    t.page->receiveBody(cataloguePage({programs(2)}));
    moveMouseOver(viewport, QPoint(12, 12));
    const QString tip = QStringLiteral("Double click Program Name to download the file");
    QCOMPARE(named<QTreeWidget>(t.page, "ListView3")->toolTip(), tip);
    // It stays once the list is emptied.
    named<QTreeWidget>(t.page, "ListView3")->clear();
    moveMouseOver(viewport, QPoint(14, 14));
    QCOMPARE(named<QTreeWidget>(t.page, "ListView3")->toolTip(), tip);
  }

  void theWaitWindowCannotBeClosedByTheUser() {
    WindowPageFixture<DownloadSearchPage> t;
    QVERIFY(t.showTab(*t.page));
    t.page->receiveBody(cataloguePage({programs(1)}));
    t.server.queue(Reply::held("HTTP/1.1 200 OK\r\n\r\n"));
    doubleClickRow(named<QTreeWidget>(t.page, "ListView3"), 0);
    WaitWindow* wait = t.page->waitWindow();
    QVERIFY(wait && wait->isVisible());
    QCOMPARE(wait->parentWidget(), t.window.get());
    QVERIFY(!wait->isModal());
    QVERIFY(!(wait->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(wait->windowTitle(), QStringLiteral("Netskim"));
    QVERIFY(wait->findChild<QLabel*>("Label"));
    QCOMPARE(wait->findChild<QLabel*>("Label")->text(),
             QStringLiteral("Contacting download site...Please wait"));
    wait->close();
    QTest::keyClick(wait, Qt::Key_Escape);
    QVERIFY(wait->isVisible());
    // A second double-click starts over and leaves the one window up.
    t.server.queue(programPage("'http://dl.test/1.zip' ;"));
    doubleClickRow(named<QTreeWidget>(t.page, "ListView3"), 0);
    QCOMPARE(t.page->waitWindow(), wait);
    QVERIFY(waitUntil([&] { return !t.urls.opened.isEmpty(); }));
    QVERIFY(waitUntil([&] { return !t.page->waitWindow(); }));
  }
};

NETSKIM_TEST_MAIN(DownloadSearchTest)
#include "download_search_page_test.moc"
