// A page change on every keyword tab, on the demo sites' pages: what the tab shows (rows or
// gallery, and the figures) stays until the next page's results come, and stays when they do
// not come (a failed exchange, a page with nothing on it), the slider back on its page; a stop
// during a page change empties the list as at any stop.
#include "app/main_window.h"
#include "list_actions.h"
#include "named.h"
#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/blank_page.h"
#include "search/images/gallery_page.h"
#include "search/images/image_search_page.h"
#include "search/page_slider.h"
#include "search/web/web_search_page.h"
#include "site-layouts/http_message.h"
#include "tab_driver.h"
#include "test_main.h"
#include "test_window.h"
#include "tools/demo-sites/catalogue_results_page.h"
#include "tools/demo-sites/corpus.h"
#include "tools/demo-sites/file_results_page.h"
#include "tools/demo-sites/ftp_listing.h"
#include "tools/demo-sites/image_results_page.h"
#include "tools/demo-sites/web_results_page.h"

#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QTreeWidget>

using namespace netskim;
using namespace netskim::test;

namespace {

// The demo sites' words: several pages on every tab.
const std::string kWords = "lib";

// A tab's first and second result pages for kWords, and a later one with nothing on it.
struct DemoPages {
  std::string first;
  std::string second;
  std::string nothing;
};

DemoPages demoPages(const KeywordSearchPage& tab, const Endpoints& endpoints) {
  const demo::Corpus& corpus = demo::bundledCorpus();
  if (dynamic_cast<const WebSearchPage*>(&tab)) {
    return {demo::webResultsPage(corpus, kWords, 0), demo::webResultsPage(corpus, kWords, 30),
            demo::noResultsPage({kWords})};
  }
  if (dynamic_cast<const ImageSearchPage*>(&tab)) {
    const std::string& host = endpoints.imageSearchHost;
    return {demo::imageResultsPage(corpus, kWords, 0, host),
            demo::imageResultsPage(corpus, kWords, 10, host), demo::noImagesPage({kWords})};
  }
  if (dynamic_cast<const DownloadSearchPage*>(&tab)) {
    const std::string& host = endpoints.catalogueHost;
    return {demo::catalogueResultsPage(corpus, kWords, 1, host),
            demo::catalogueResultsPage(corpus, kWords, 2, host),
            demo::catalogueResultsPage(corpus, kWords, 1000, host)};
  }
  const demo::FtpListing listing = demo::ftpListing(corpus);
  return {demo::fileResultsPage(listing, kWords, 1), demo::fileResultsPage(listing, kWords, 21),
          demo::fileResultsPage(listing, kWords, 100000)};
}

// The tab's labels: its captions and figures.
QStringList labels(const KeywordSearchPage& tab) {
  QStringList texts;
  for (const QLabel* label : tab.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// What the tab shows of its result page: its figures, then its rows' first cells or the
// image tab's pictures.
QStringList shown(const KeywordSearchPage& tab) {
  QStringList texts = labels(tab);
  if (const auto* images = dynamic_cast<const ImageSearchPage*>(&tab)) {
    for (const Thumbnail& thumbnail : images->thumbnails())
      texts << QString::fromStdString(thumbnail.imageAddress);
  } else {
    texts << columnTexts(tab.findChild<QTreeWidget*>(), 0);
  }
  return texts;
}

// What a page change gets in place of its page: a site that closes mid-header, a result page
// with nothing on it, a page that is no result page.
enum NextPage { Closed, Nothing, NoResultPage };

// A window with the tab of `index` (among the keyword tabs) in front and searched for kWords:
// its first page shown, the slider on page 1 of several.
struct Searched {
  explicit Searched(int index) : tab(*t.keywordTabs().at(std::size_t(index))) {
    if (dynamic_cast<ImageSearchPage*>(&tab)) {
      t.showImageTab();
    } else {
      QVERIFY(t.showTab(tab));
    }
    blank = labels(tab);
    pages = demoPages(tab, t.endpoints);
    t.server.queue(siteAnswer(pages.first));
    QVERIFY(search(tab, QString::fromStdString(kWords)));
    QVERIFY(resultsShown(tab) > 0);
    QVERIFY(pageSlider(tab)->isEnabled());
    QCOMPARE(pageSlider(tab)->value(), 1);
    first = shown(tab);
    firstWindow = pagingWindow(pageSlider(tab));
    if (t.viewer()) t.viewer()->navigations.clear();
  }
  // The image tab's viewer went nowhere since the search.
  bool viewerStayed() const { return !t.viewer() || t.viewer()->navigations.isEmpty(); }

  TestWindow t;
  KeywordSearchPage& tab;
  DemoPages pages;
  QStringList blank;
  QStringList first;
  PagingWindow firstWindow;
};

QString inDirectory(const TestWindow& t, std::string_view name) {
  return t.directory.path() + "/" + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

void everyKeywordTab() {
  QTest::addColumn<int>("tab");
  QTest::newRow("web") << 0;
  QTest::newRow("images") << 1;
  QTest::newRow("downloads") << 2;
  QTest::newRow("files") << 3;
}

}  // namespace

class PageChangeTest : public QObject {
  Q_OBJECT

 private slots:
  void thePageShownStaysUntilTheNextComes_data() { everyKeywordTab(); }
  void thePageShownStaysUntilTheNextComes() {
    QFETCH(int, tab);
    Searched s(tab);
    s.t.server.queue(Reply::held(QByteArray::fromStdString(sites::httpResponse(s.pages.second))));
    pageSlider(s.tab)->setValue(2);
    QVERIFY(s.t.server.waitForRequests(2));
    QVERIFY(!atRest(s.tab));
    QCOMPARE(shown(s.tab), s.first);
    QVERIFY(s.viewerStayed());
    s.t.server.closeHeld();
    QVERIFY(waitUntil([&] { return atRest(s.tab); }));
    QVERIFY(resultsShown(s.tab) > 0);
    QVERIFY(shown(s.tab) != s.first);
    QCOMPARE(pageSlider(s.tab)->value(), 2);
    QVERIFY(s.t.messages.shown.isEmpty());
    // The new gallery takes the old one's place, with no blank page between.
    if (s.t.viewer()) {
      QCOMPARE(s.t.viewer()->navigations, QStringList({inDirectory(s.t, kGalleryFrameFile)}));
    }
  }

  // The error box, or the tab's notice, says why; the page shown stays, the slider back on it.
  void thePageShownStaysWhenTheNextDoesNotCome_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("told");
    const QString closed = QStringLiteral("closed before the response headers were complete");
    QTest::newRow("web, closed") << 0 << int(Closed) << closed;
    QTest::newRow("web, nothing") << 0 << int(Nothing) << "No site found for that keyword/s";
    QTest::newRow("web, no result page") << 0 << int(NoResultPage) << "No site found";
    QTest::newRow("images, closed") << 1 << int(Closed) << closed;
    QTest::newRow("images, nothing") << 1 << int(Nothing) << "No Images Found";
    QTest::newRow("images, no result page") << 1 << int(NoResultPage) << "No Images Found";
    QTest::newRow("downloads, closed") << 2 << int(Closed) << closed;
    QTest::newRow("downloads, nothing") << 2 << int(Nothing) << "No Software Found";
    QTest::newRow("downloads, no result page") << 2 << int(NoResultPage)
                                               << "No Software Found";
    QTest::newRow("files, closed") << 3 << int(Closed) << closed;
    QTest::newRow("files, nothing") << 3 << int(Nothing) << "No more site found";
    QTest::newRow("files, no result page") << 3 << int(NoResultPage) << QString();
  }
  void thePageShownStaysWhenTheNextDoesNotCome() {
    QFETCH(int, tab);
    QFETCH(int, next);
    QFETCH(QString, told);
    Searched s(tab);
    s.t.server.queue(next == Closed    ? Reply::raw("HTTP/1.1 200 OK\r\nContent-")
                     : next == Nothing ? siteAnswer(s.pages.nothing)
                                       : siteAnswer("<html><p>Back soon</p></html>"));
    QVERIFY(!moveSliderTo(s.tab, s.t.server, 2).isEmpty());
    // The file tab tells nothing of a page without its site's word, as before.
    QCOMPARE(s.t.messages.shown.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
      QVERIFY2(s.t.messages.shown.front().text.contains(told),
               qPrintable(s.t.messages.shown.front().text));
    }
    QCOMPARE(shown(s.tab), s.first);
    QCOMPARE(pagingWindow(pageSlider(s.tab)), s.firstWindow);
    QVERIFY(s.viewerStayed());
    // The file site's end stops the paging there, as it did.
    QCOMPARE(pageSlider(s.tab)->isEnabled(), next == Closed || tab != 3);

    // The next page change goes on from the page shown.
    if (!pageSlider(s.tab)->isEnabled()) return;
    s.t.server.queue(siteAnswer(s.pages.second));
    QVERIFY(!moveSliderTo(s.tab, s.t.server, 2).isEmpty());
    QCOMPARE(pageSlider(s.tab)->value(), 2);
    QVERIFY(shown(s.tab) != s.first);
    QCOMPARE(s.t.messages.shown.size(), told.isEmpty() ? 0 : 1);
  }

  // A stop during a page change leaves the tab as a stop always has: the list emptied, the
  // figures blank, the image tab's viewer on its blank page.
  void aStopDuringAPageChangeEmptiesTheList_data() { everyKeywordTab(); }
  void aStopDuringAPageChangeEmptiesTheList() {
    QFETCH(int, tab);
    Searched s(tab);
    s.t.server.queue(Reply::held(QByteArray::fromStdString(sites::httpResponse(s.pages.second))));
    pageSlider(s.tab)->setValue(2);
    QVERIFY(s.t.server.waitForRequests(2));
    s.t.window->stopAction->trigger();
    QCOMPARE(s.t.messages.texts(), QStringList({"User cancel the operation"}));
    QVERIFY(atRest(s.tab));
    QCOMPARE(resultsShown(s.tab), 0);
    QCOMPARE(labels(s.tab), s.blank);
    if (s.t.viewer()) {
      QCOMPARE(s.t.viewer()->navigations, QStringList({inDirectory(s.t, kBlankFrameFile)}));
    }
  }
};

NETSKIM_TEST_MAIN(PageChangeTest)
#include "page_change_test.moc"
