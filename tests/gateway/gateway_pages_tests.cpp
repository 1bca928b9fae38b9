// The tabs' pages the gateway writes, read back with the program's own parsers: texts and
// addresses from the instance that spell a layout's anchors leave every row where it belongs.
#include "search/downloads/download_results.h"
#include "search/files/file_results.h"
#include "search/images/image_results.h"
#include "search/web/web_results.h"
#include "net/page_encoding.h"
#include "test_main.h"
#include "gateway/gateway_pages.h"
#include "gateway/layout_text.h"
#include "site-layouts/html_text.h"

using namespace netskim;
using namespace netskim::gateway;

namespace {

const sites::SiteBrand kBrand{"Netskim Gateway", "Tested."};

InstanceResult result(std::string url, std::string title, std::string content,
                      std::string image, std::string size, std::string licence) {
  InstanceResult made;
  made.url = std::move(url);
  made.title = std::move(title);
  made.content = std::move(content);
  made.imageSource = std::move(image);
  made.fileSize = std::move(size);
  made.licence = std::move(licence);
  return made;
}

// Two ordinary results around one whose title, content and address spell `anchor`.
ResultSlice sliceAround(const QString& anchor) {
  const std::string text = anchor.toStdString();
  ResultSlice slice;
  slice.results = sharedResults(
      {result("https://one.test/", "one", "first", "https://one.test/p.png", "1", ""),
       result("https://two.test/?q=" + text + "&x=" + text, "two " + text, "second " + text,
              "https://two.test/" + text + ".png", text, text),
       result("https://three.test/", "three", "third", "https://three.test/p.png", "3", "")});
  slice.mayHaveMore = true;
  return slice;
}

// A field as the program reads it from a page of the gateway's, which says it is UTF-8.
std::string shown(std::string_view field) { return PageEncoding::utf8().utf8Text(field); }

}  // namespace

class GatewayPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void anchorsInTheInstancesTextsBendNoLayout_data() {
    QTest::addColumn<QString>("anchor");
    for (const char* anchor : {"<p><a href=x>", "</a>", "</b> of about <b>9", "not found",
                               "class=file>", "src=/images?q=tbn:9:x ", "<!-- main loop -->",
                               "Found: <b>7</b>", "&lt;dir&gt; <a", "/form<b> 5 </b>",
                               "newlocation = 'x' ;", "pick"})
      QTest::newRow(anchor) << QString::fromLatin1(anchor);
  }
  void anchorsInTheInstancesTextsBendNoLayout() {
    QFETCH(QString, anchor);
    const ResultSlice slice = sliceAround(anchor);
    const std::vector<std::string> words = {"two"};

    const WebResults web = parseWebResults(webPage(kBrand, slice, words, 0));
    QCOMPARE(web.rows.size(), std::size_t(3));
    QCOMPARE(web.rows[2].address, std::string("https://three.test/"));

    ResultIds ids;
    const ImageResults images =
        parseImageResults(imagePage(kBrand, slice, words, 0, "images.test", ids), "images.test");
    QCOMPARE(images.thumbnails.size(), std::size_t(3));
    QCOMPARE(images.thumbnails[2].imageAddress,
             "images.test/picture/" + ids.add(slice.results[2]));

    const DownloadResults programs =
        parseDownloadResults(cataloguePage(kBrand, slice, words, 1, "catalogue.test", ids));
    QCOMPARE(programs.rows.size(), std::size_t(3));
    QCOMPARE(programs.links.size(), std::size_t(3));

    const FileResults files = parseFileResults(filePage(slice, 1));
    QVERIFY(!files.nothingFound);
    QCOMPARE(files.rows.size(), std::size_t(3));
    QCOMPARE(files.rows[2].path, std::string("https://three.test/"));
  }

  // Each tab lists a text as the instance gave it, in any language and with its "&": only "<"
  // and ">" are written as guillemets, so that no text can spell a tag.
  void everyTabListsTheTextsAsGiven_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("listed");
    QTest::newRow("an ampersand") << "Tom & Jerry" << "Tom & Jerry";
    QTest::newRow("an entity written out") << "a &amp; b &lt;" << "a &amp; b &lt;";
    const QString japaneseAndGreek =
        QString::fromUtf8("\u65e5\u672c\u8a9e \u0395\u03bb\u03bb\u03ac");
    QTest::newRow("Japanese and Greek") << japaneseAndGreek << japaneseAndGreek;
    QTest::newRow("beyond the BMP") << QString::fromUtf8("x \U0001F600 y")
                                    << QString::fromUtf8("x \U0001F600 y");
    QTest::newRow("tags") << "<b>bold</b> <i>"
                          << QString::fromUtf8("\u00abb\u00bbbold\u00ab/b\u00bb \u00abi\u00bb");
  }
  void everyTabListsTheTextsAsGiven() {
    QFETCH(QString, given);
    QFETCH(QString, listed);
    const std::string text = given.toStdString();
    const std::string expected = listed.toStdString();
    ResultSlice slice;
    slice.results =
        sharedResults({result("https://one.test/", text, text, "", text, text)});
    const WebResults web = parseWebResults(webPage(kBrand, slice, {"zzz"}, 0));
    QCOMPARE(web.rows.size(), std::size_t(1));
    QCOMPARE(shown(web.rows[0].title), expected);

    ResultIds ids;
    const DownloadResults programs =
        parseDownloadResults(cataloguePage(kBrand, slice, {"zzz"}, 1, "catalogue.test", ids));
    QCOMPARE(programs.rows.size(), std::size_t(1));
    for (const std::string& field : {programs.rows[0].name, programs.rows[0].description,
                                     programs.rows[0].size, programs.rows[0].licence})
      QCOMPARE(shown(field), expected);

    const FileResults files = parseFileResults(filePage(slice, 1));
    QCOMPARE(files.rows.size(), std::size_t(1));
    QCOMPARE(shown(files.rows[0].name), expected);
    QCOMPARE(shown(files.rows[0].size), expected);
  }

  // The count a page writes never offers a page the next request cannot read: the estimate
  // while it can be reached, else the whole pages that can; without one, what was shown and
  // a page more while more may come. Rows of 30, 30 shown from result 0 on.
  void theCountOffersOnlyPagesThatCome_data() {
    QTest::addColumn<long long>("estimate");   // 0: none
    QTest::addColumn<long long>("reachable");  // -1: not said
    QTest::addColumn<bool>("mayHaveMore");
    QTest::addColumn<long long>("count");
    QTest::newRow("estimate within reach") << 70LL << 80LL << true << 70LL;
    QTest::newRow("estimate past reach: whole pages") << 13320LL << 80LL << true << 60LL;
    QTest::newRow("no fewer than shown") << 13320LL << 40LL << true << 30LL;
    QTest::newRow("the end short of the estimate") << 500LL << 30LL << false << 30LL;
    QTest::newRow("reach not said") << 13320LL << -1LL << true << 13320LL;
    QTest::newRow("estimate below what was shown") << 10LL << 80LL << true << 60LL;
    QTest::newRow("no estimate, more to come") << 0LL << 80LL << true << 60LL;
    QTest::newRow("no estimate, the end") << 0LL << 30LL << false << 30LL;
  }
  void theCountOffersOnlyPagesThatCome() {
    QFETCH(long long, estimate);
    QFETCH(long long, reachable);
    QFETCH(bool, mayHaveMore);
    QFETCH(long long, count);
    ResultSlice slice;
    std::vector<InstanceResult> thirty(30);
    for (int i = 0; i < 30; ++i) thirty[i].url = "https://r.test/" + std::to_string(i);
    slice.results = sharedResults(std::move(thirty));
    if (estimate > 0) slice.numberOfResults = estimate;
    if (reachable >= 0) slice.reachable = reachable;
    slice.mayHaveMore = mayHaveMore;
    QCOMPARE(shownCount(slice, 0, 30), count);
    // The web page says so when the count is no estimate but what came and a page more.
    const WebResults web = parseWebResults(webPage(kBrand, slice, {"r"}, 0));
    QCOMPARE(web.foundCount, sites::withThousandsSeparators(count));
    QCOMPARE(web.cameSoFar, std::string(estimate == 0 && mayHaveMore ? "30" : ""));
  }

  // A text is cut at a character, never inside one, "..." after it.
  void cutsTextsAtCharacters() {
    const std::string japanese =
        QString::fromUtf8("\u65e5\u672c\u8a9e").repeated(100).toStdString();
    const std::string cut = layoutText(japanese, 10);
    QCOMPARE(QString::fromStdString(cut),
             QString::fromUtf8("\u65e5\u672c\u8a9e").repeated(4).left(10) + "...");
    QCOMPARE(layoutText("short", 10), std::string("short"));
    QCOMPARE(layoutText("a<b", 10), std::string("a\u00abb"));
  }

  // A file without a name of its own is named by its address's last part, its escapes undone.
  void aFileIsNamedByItsAddress() {
    ResultSlice slice;
    slice.results = sharedResults(
        {result("ftp://ftp.test/pub/caf%C3%A9.txt", "", "", "", "", ""),
         result("https://files.test/odd%FF.bin?x=1", "", "", "", "", "")});
    const FileResults files = parseFileResults(filePage(slice, 1));
    QCOMPARE(files.rows.size(), std::size_t(2));
    QCOMPARE(files.rows[0].name, std::string("caf\u00e9.txt"));
    QCOMPARE(files.rows[0].path, std::string("ftp://ftp.test/pub/caf%C3%A9.txt"));
    QCOMPARE(files.rows[1].name, std::string("odd%FF.bin"));  // no UTF-8: as it stands
  }

  // The count: the instance's estimate when it covers the rows shown, else one page more
  // while results may follow.
  void countOffersTheNextPageWhileResultsMayFollow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<long long>("estimate");
    QTest::addColumn<bool>("more");
    QTest::addColumn<long long>("count");
    QTest::newRow("estimate") << 30 << 5000LL << true << 5000LL;
    QTest::newRow("estimate below the rows shown") << 30 << 10LL << true << 90LL;
    QTest::newRow("no estimate, more may follow") << 30 << 0LL << true << 90LL;
    QTest::newRow("no estimate, the end") << 12 << 0LL << false << 42LL;
  }
  void countOffersTheNextPageWhileResultsMayFollow() {
    QFETCH(int, rows);
    QFETCH(long long, estimate);
    QFETCH(bool, more);
    QFETCH(long long, count);
    ResultSlice slice;
    slice.results.resize(static_cast<std::size_t>(rows));
    if (estimate > 0) slice.numberOfResults = estimate;
    slice.mayHaveMore = more;
    QCOMPARE(shownCount(slice, 30, 30), count);
  }
};

NETSKIM_TEST_MAIN(GatewayPagesTest)
#include "gateway_pages_tests.moc"
