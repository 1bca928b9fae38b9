// The web search tab end to end: the page sends its request to the loopback server, which
// answers with pages from the demo sites' generator.
#include "named.h"
#include "page_fixture.h"
#include "page_limit_text.h"
#include "request_lines.h"
#include "search/page_controls.h"
#include "search/web/web_search_page.h"
#include "tab_driver.h"
#include "test_main.h"
#include "tools/demo-sites/web_results_page.h"
#include "tests/search/numbered_entries.h"
#include "tests/search/web/web_result_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHelpEvent>
#include <QSlider>
#include <QToolTip>
#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

namespace {

using Fixture = PageFixture<WebSearchPage>;

std::vector<demo::Entry> entries(int count) {
  return fixtures::numberedEntries("pkg", "package", count);
}

Reply resultsPage(const std::string& countText, int rows = 30) {
  return siteAnswer(demo::webResultsPage(entries(rows), countText, "0.27"));
}

QString window(const QSlider* slider) {
  return QStringLiteral("%1-%2").arg(slider->minimum()).arg(slider->maximum());
}

}  // namespace

class WebSearchTest : public QObject {
  Q_OBJECT

 private slots:
  // Keywords go as UTF-8, percent-encoded, and the four that would change the query keep
  // their meaning; the titles of a UTF-8 page are listed as written.
  void searchesAndListsTextBeyondLatin1_data() {
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("utf-8 named") << QString::fromUtf8("café 日本")
                                 << QByteArray("q=caf%C3%A9+%E6%97%A5%E6%9C%AC")
                                 << QByteArray("text/html; charset=utf-8");
    // Without a charset the bytes tell: they are UTF-8.
    QTest::newRow("utf-8 seen") << QString::fromUtf8("C++ & C# 100%")
                                << QByteArray("q=C%2B%2B+%26+C%23+100%25")
                                << QByteArray("text/html");
  }

  void searchesAndListsTextBeyondLatin1() {
    QFETCH(QString, keywords);
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, contentType);
    Fixture t;
    const std::string title = "Caf\xc3\xa9 \xc3\x9c" "ber \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e "
                              "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac";
    t.server.queue(siteAnswer(
        fixtures::webResultPage({{{"http://xn--caf-dma.test/\xc3\xa9t\xc3\xa9", title}}}),
        contentType.toStdString()));
    QVERIFY(search(t, keywords));
    QVERIFY2(t.server.requests().value(0).contains("&" + query + " HTTP/1.1\r\n"),
             t.server.requests().value(0).constData());
    QCOMPARE(named<QTreeWidget>(t.page, "ListView1")->topLevelItemCount(), 1);
    QCOMPARE(named<QTreeWidget>(t.page, "ListView1")->topLevelItem(0)->text(1),
             QString::fromUtf8("Café Über 日本語 Ελληνικά"));
    // The address stands as the page wrote it, and shows its host as people read it.
    const QTreeWidgetItem* row = named<QTreeWidget>(t.page, "ListView1")->topLevelItem(0);
    QCOMPARE(cellText(row, 0), QString::fromUtf8("http://xn--caf-dma.test/été"));
    QCOMPARE(row->text(0), QString::fromUtf8("http://café.test/été"));
  }

  void entersTheFirstPageRequest_data() {
    QTest::addColumn<bool>("viaProxy");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray query = "/search?num=30&hl=en&filter=0&safe=off&q=debian++tools";
    QTest::newRow("direct") << false
                            << "GET " + query +
                                   " HTTP/1.1\r\nHOST: 127.0.0.1\r\nConnection: close\r\n" +
                                   kUserAgentLine + "ACCEPT: */*\r\n\r\n";
    QTest::newRow("proxy")
        << true
        << "GET http://www.google.com" + query +
               " HTTP/1.1\r\nHOST: www.google.com\r\nProxy-Connection: close\r\n" + kUserAgentLine +
               "ACCEPT: */*\r\n\r\n";
  }

  void entersTheFirstPageRequest() {
    QFETCH(bool, viaProxy);
    QFETCH(QByteArray, expected);
    Fixture t;
    if (viaProxy) useProxyToTheSites(t);
    t.server.queue(resultsPage("45"));
    QVERIFY(search(t, "  debian  tools "));
    QCOMPARE(t.server.requests(), QList<QByteArray>({expected}));
  }

  void showsTheCountTimeAndPageLimit_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("withoutAbout");
    QTest::addColumn<QString>("pageLimit");
    QTest::addColumn<bool>("sliderEnabled");
    QTest::addColumn<int>("sliderMaximum");
    QTest::newRow("29") << "29" << false << "1" << false << 10;
    QTest::newRow("30") << "30" << false << "1" << false << 1;
    QTest::newRow("45") << "45" << false << "2" << true << 2;
    QTest::newRow("240") << "240" << false << "8" << true << 8;
    QTest::newRow("270") << "270" << false << "9" << true << 10;
    QTest::newRow("thousands") << "1,234,567" << false << "41153" << true << 10;
    QTest::newRow("thousands without about") << "12,345" << true << "412" << true << 10;
  }

  void showsTheCountTimeAndPageLimit() {
    QFETCH(QString, count);
    QFETCH(bool, withoutAbout);
    QFETCH(QString, pageLimit);
    QFETCH(bool, sliderEnabled);
    QFETCH(int, sliderMaximum);
    Fixture t;
    std::string body = demo::webResultsPage(entries(3), count.toStdString(), "0.27");
    if (withoutAbout) {
      const size_t at = body.find("</b> of about <b>");
      QVERIFY(at != std::string::npos);
      body.replace(at, 17, "</b> of <b>");
    }
    t.server.queue(siteAnswer(body));
    QVERIFY(search(t, "pkg"));
    WebSearchPage* web = t.page.get();
    QCOMPARE(named<QLabel>(web, "Label3")->text(), count);
    QCOMPARE(named<QLabel>(web, "Label5")->text(), QStringLiteral("0.27 Second/s"));
    QCOMPARE(QString::fromStdString(pageLimitText(*web)), pageLimit);
    QCOMPARE(named<QSlider>(web, "Slider1")->isEnabled(), sliderEnabled);
    QCOMPARE(named<QSlider>(web, "Slider1")->maximum(), sliderMaximum);
    QCOMPARE(named<QTreeWidget>(web, "ListView1")->topLevelItemCount(), 3);
    QCOMPARE(named<QTreeWidget>(web, "ListView1")->topLevelItem(0)->text(0),
             QStringLiteral("http://pkg1.test/"));
    QCOMPARE(named<QTreeWidget>(web, "ListView1")->topLevelItem(2)->text(1),
             QString::fromStdString(demo::resultTitle(entries(3)[2])));
    QVERIFY(t.messages.shown.isEmpty());
  }

  void showsACountWithMarkupAsItIsWritten() {
    Fixture t;
    t.server.queue(siteAnswer(demo::webResultsPage(entries(3), "<i>42</i>", "<b>0.1")));
    QVERIFY(search(t, "pkg"));
    for (QLabel* label : {named<QLabel>(t.page, "Label3"), named<QLabel>(t.page, "Label5")}) {
      QCOMPARE(label->textFormat(), Qt::PlainText);
      QVERIFY(label->text().contains('<'));
    }
    QCOMPARE(named<QLabel>(t.page, "Label3")->text(), QStringLiteral("<i>42</i>"));
  }

  // Chunks of seven bytes split every anchor of the result page somewhere.
  void aChunkedResultPageIsListedAsIfItCameWhole() {
    Fixture t;
    const std::string body = demo::webResultsPage(entries(3), "45", "0.27");
    QByteArray bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (size_t at = 0; at < body.size(); at += 7) {
      const std::string piece = body.substr(at, 7);
      bytes += QByteArray::number(qulonglong(piece.size()), 16) + "\r\n" +
               QByteArray::fromStdString(piece) + "\r\n";
    }
    t.server.queue(Reply::raw(bytes + "0\r\n\r\n"));
    QVERIFY(search(t, "pkg"));
    QCOMPARE(named<QTreeWidget>(t.page, "ListView1")->topLevelItemCount(), 3);
    QCOMPARE(named<QTreeWidget>(t.page, "ListView1")->topLevelItem(0)->text(0),
             QStringLiteral("http://pkg1.test/"));
    QCOMPARE(named<QLabel>(t.page, "Label3")->text(), QStringLiteral("45"));
  }

  void tellsWhenNoSiteWasFound() {
    Fixture t;
    t.server.queue(siteAnswer(demo::noResultsPage({"nothing"})));
    QVERIFY(search(t, "nothing"));
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Information);
    QCOMPARE(t.messages.shown.first().title, QStringLiteral("Netskim"));
    QCOMPARE(t.messages.shown.first().text, QStringLiteral("No site found for that keyword/s"));
    QCOMPARE(named<QLabel>(t.page, "Label3")->text(), QStringLiteral("0"));
    QCOMPARE(named<QTreeWidget>(t.page, "ListView1")->topLevelItemCount(), 0);
  }

  void pagesThroughAHundredPages() {
    Fixture t;
    t.server.defaultReply = resultsPage("3,000");
    QVERIFY(search(t, "pkg"));
    WebSearchPage* web = t.page.get();
    QCOMPARE(window(named<QSlider>(web, "Slider1")), QStringLiteral("1-10"));
    QVERIFY(moveSliderTo(t, 5).contains("&start=120&safe=off&q=pkg "));
    // Back on page 1 the request is a page change: "start=0", not the first-page form.
    QVERIFY(moveSliderTo(t, 1).contains("/search?num=30&hl=en&filter=0&start=0&safe=off&q=pkg "));
    QVERIFY(moveSliderTo(t, 10).contains("&start=270&"));
    QCOMPARE(window(named<QSlider>(web, "Slider1")), QStringLiteral("10-19"));
    QCOMPARE(named<QSlider>(web, "Slider1")->value(), 10);
    QVERIFY(!moveSliderTo(t, 19).isEmpty());
    QCOMPARE(window(named<QSlider>(web, "Slider1")), QStringLiteral("19-28"));
    for (int v = 28; v <= 91; v += 9) QVERIFY(!moveSliderTo(t, v).isEmpty());
    QCOMPARE(window(named<QSlider>(web, "Slider1")), QStringLiteral("91-100"));
    QVERIFY(moveSliderTo(t, 100).contains("&start=2970&"));
    QCOMPARE(window(named<QSlider>(web, "Slider1")), QStringLiteral("91-100"));
    QCOMPARE(named<QTreeWidget>(web, "ListView1")->topLevelItemCount(), 30);
    QVERIFY(named<QPushButton>(web, "Command1")->isEnabled());
  }

  void theLastWindowEndsAtThePageLimit() {
    Fixture t;
    t.server.defaultReply = resultsPage("2,850");
    QVERIFY(search(t, "pkg"));
    WebSearchPage* web = t.page.get();
    for (int v = 10; v <= 82; v += 9) QVERIFY(!moveSliderTo(t, v).isEmpty());
    QCOMPARE(window(named<QSlider>(web, "Slider1")), QStringLiteral("82-91"));
    QVERIFY(!moveSliderTo(t, 91).isEmpty());
    QCOMPARE(window(named<QSlider>(web, "Slider1")), QStringLiteral("82-95"));
  }

  void opensTheSelectedAddresses() {
    Fixture t;
    t.server.queue(resultsPage("3", 3));
    QVERIFY(search(t, "pkg"));
    QTreeWidget* list = named<QTreeWidget>(t.page, "ListView1");
    t.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.page.get()));
    const QPoint first = list->visualItemRect(list->topLevelItem(0)).center();
    const QPoint last = list->visualItemRect(list->topLevelItem(2)).center();
    const QStringList all = {"http://pkg1.test/", "http://pkg2.test/", "http://pkg3.test/"};
    // Click the first row, then Shift and double-click the last: all three are selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, last);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, last);
    QCOMPARE(t.urls.opened, all);
    // A double-click below the rows, and Enter in the list, open the selected rows too.
    t.urls.opened.clear();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(20, list->viewport()->height() - 5));
    QCOMPARE(t.urls.opened, all);
    t.urls.opened.clear();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(t.urls.opened, all);
  }

  void doubleClickingAnEmptyListOpensNothing() {
    Fixture t;
    t.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.page.get()));
    QTest::mouseDClick(named<QTreeWidget>(t.page, "ListView1")->viewport(), Qt::LeftButton);
    QVERIFY(t.urls.opened.isEmpty());
  }

  void theSliderTellsItsPage() {
    Fixture t;
    t.server.defaultReply = resultsPage("3,000");
    QVERIFY(search(t, "pkg"));
    QSlider* slider = named<QSlider>(t.page, "Slider1");
    QVERIFY(!moveSliderTo(t, 7).isEmpty());
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), slider->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(slider, &hover);
    QCOMPARE(slider->toolTip(), QStringLiteral("7"));
    // While the thumb is dragged, the tip follows it; the page is fetched when it is let go.
    t.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.page.get()));
    const int before = t.server.requests().size();
    slider->setSliderDown(true);
    slider->setSliderPosition(9);
    QVERIFY(waitUntil([] { return QToolTip::isVisible(); }, 2000));
    QCOMPARE(QToolTip::text(), QStringLiteral("9"));
    QCOMPARE(t.server.requests().size(), before);
    slider->setSliderDown(false);
    QVERIFY(t.server.waitForRequests(before + 1));
    QVERIFY(t.server.requests().last().contains("&start=240&"));
  }

  void typingDuringASearchEnablesSearchAgain() {
    Fixture t;
    t.server.queue(Reply::held("HTTP/1.1 200 OK\r\n\r\n"));
    t.server.queue(resultsPage("45"));
    WebSearchPage* web = t.page.get();
    named<QLineEdit>(web, "Text1")->setText("pkg");
    named<QPushButton>(web, "Command1")->click();
    QVERIFY(t.server.waitForRequests(1));
    QVERIFY(!named<QPushButton>(web, "Command1")->isEnabled());
    QTest::keyClicks(named<QLineEdit>(web, "Text1"), "s");
    QVERIFY(named<QPushButton>(web, "Command1")->isEnabled());
    named<QPushButton>(web, "Command1")->click();
    QVERIFY(
        waitUntil([&] { return named<QTreeWidget>(web, "ListView1")->topLevelItemCount() == 30; }));
    QVERIFY(t.server.requests().last().contains("q=pkgs "));
  }
  // Any server may send the lines a gateway tells its notes in: what they say is plain text,
  // and a link in them opens only as the URL opener's rules allow.
  void notesOfAnyServerAreTextAndTheirLinksFollowTheOpenersRules_data() {
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("file") << QByteArray("file:///etc/passwd") << QStringList();
    QTest::newRow("script") << QByteArray("javascript:alert(1)") << QStringList();
    QTest::newRow("web") << QByteArray("https://a.example/x") << QStringList{"https://a.example/x"};
  }
  void notesOfAnyServerAreTextAndTheirLinksFollowTheOpenersRules() {
    QFETCH(QByteArray, link);
    QFETCH(QStringList, opened);
    Fixture t;
    Reply reply = resultsPage("45", 2);
    const QByteArray notes = "Netskim-Answer: %3Cb%3Ebold%3C/b%3E%0D%0A," +
                             link.toPercentEncoding() +
                             "\r\nNetskim-Unanswered-Engines: a%1B[2J\r\n";
    reply.bytes.insert(reply.bytes.indexOf("\r\n\r\n") + 2, notes);
    t.server.queue(reply);
    QVERIFY(search(t, "debian"));
    QCOMPARE(named<QLabel>(t.page, "AnswerLine")->text(), QStringLiteral("<b>bold</b>"));
    QCOMPARE(t.status.searchNote(), QStringLiteral("1 engine did not answer: a [2J"));
    named<QPushButton>(t.page, "AnswerLink")->click();
    QCOMPARE(t.urls.opened, opened);
    QCOMPARE(t.messages.shown.size(), std::size_t(opened.isEmpty() ? 1 : 0));
  }
};

NETSKIM_TEST_MAIN(WebSearchTest)
#include "web_search_page_test.moc"
