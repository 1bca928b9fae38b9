// The image search tab end to end in the real window: the page sends its request to the
// loopback server, which answers with pages from the demo sites' generator; the gallery files
// and the viewer follow.
#include "named.h"
#include "page_limit_text.h"
#include "request_lines.h"
#include "search/images/gallery_page.h"
#include "search/images/image_search_page.h"
#include "tab_driver.h"
#include "test_main.h"
#include "window_page_fixture.h"
#include "tests/search/numbered_entries.h"
#include "tools/demo-sites/image_results_page.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using namespace netskim;
using namespace netskim::test;

namespace {

using HiddenTab = WindowPageFixture<ImageSearchPage>;

// The window shown with the image tab in front, so that the tab's viewer has been made.
struct Fixture : HiddenTab {
  Fixture() { showImageTab(); }
  void restart() {
    WindowPageFixture::restart();
    showImageTab();
  }
};

std::vector<demo::Entry> entries(int count) {
  return fixtures::numberedEntries("pic", "picture", count);
}

Reply imagesPage(const std::string& countText, int images = 10) {
  return siteAnswer(demo::imageResultsPage(entries(images), countText, "0.27", "127.0.0.1"));
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QString inDirectory(const HiddenTab& t, std::string_view name) {
  return t.directory.path() + "/" + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

FakeHtmlViewer& viewer(const HiddenTab& t) { return *t.viewer(); }

QByteArray directRequest(const QByteArray& pathAndQuery) {
  return "GET " + pathAndQuery + " HTTP/1.1\r\nHOST: 127.0.0.1\r\nConnection: close\r\n" +
         kUserAgentLine + "ACCEPT: */*\r\n\r\n";
}

}  // namespace

class ImageSearchPageTest : public QObject {
  Q_OBJECT

 private slots:
  void sendsTheFirstFormUntilAPageLimitIsStored() {
    Fixture t;
    t.server.defaultReply = imagesPage("95");
    QVERIFY(search(t, "  two  words "));
    // The page limit stays from search to search: a later search asks for page 1 by number.
    QVERIFY(search(t, "cats"));
    QCOMPARE(t.server.requests(),
             QList<QByteArray>(
                 {directRequest("/images?num=10&hl=en&filter=0&safe=off&q=two++words"),
                  directRequest("/images?num=10&svnum=10&hl=en&filter=0&start=0&safe=off&q=cats"
                                "&sa=N")}));
  }

  void pageChangesDifferDirectAndThroughTheProxy_data() {
    QTest::addColumn<bool>("viaProxy");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("direct") << false
                            << directRequest("/images?num=10&svnum=10&hl=en&filter=0&start=20"
                                             "&safe=off&q=cat&sa=N");
    QTest::newRow("proxy") << true
                           << "GET http://images.google.com/images?num=10&hl=en&filter=0&start=20"
                              "&safe=off&q=cat HTTP/1.1\r\nHOST: images.google.com\r\n"
                              "Proxy-Connection: close\r\n" +
                                  QByteArray(kUserAgentLine) + "ACCEPT: */*\r\n\r\n";
  }

  void pageChangesDifferDirectAndThroughTheProxy() {
    QFETCH(bool, viaProxy);
    QFETCH(QByteArray, expected);
    Fixture t;
    if (viaProxy) useProxyToTheSites(t);
    t.server.defaultReply = imagesPage("95");
    QVERIFY(search(t, "cat"));
    QCOMPARE(moveSliderTo(t, 3), expected);
  }

  void writesTheGalleryOfTheFirstTenThumbnails() {
    Fixture t;
    // Longer files of an earlier run leave nothing behind.
    for (std::string_view name : {kGalleryPageFile, kGalleryFrameFile}) {
      QFile old(inDirectory(t, name));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write(QByteArray(100000, 'o'));
    }
    t.server.queue(imagesPage("1,234", 12));
    viewer(t).navigations.clear();
    QVERIFY(search(t, "pic"));

    std::vector<Thumbnail> shown;
    for (int i = 1; i <= 10; ++i) {
      const std::string name = "pic" + std::to_string(i);
      const std::string address = "127.0.0.1/pictures/" + name + ".svg";
      shown.push_back({0, address, "http://127.0.0.1/images?q=tbn:" + name + ":" + address});
    }
    QCOMPARE(readFile(inDirectory(t, kGalleryPageFile)),
             QByteArray::fromStdString(galleryPageText(shown)));
    QCOMPARE(readFile(inDirectory(t, kGalleryFrameFile)),
             QByteArray::fromStdString(std::string(galleryFrameText())));
    QCOMPARE(viewer(t).navigations, QStringList({inDirectory(t, kGalleryFrameFile)}));
    QCOMPARE(t.page->thumbnails().size(), size_t(10));
    QCOMPARE(t.page->thumbnails().front().imageAddress, shown.front().imageAddress);
    QCOMPARE(t.page->thumbnails().back().thumbnailAddress, shown.back().thumbnailAddress);
    QCOMPARE(named<QLabel>(t.page, "Label11")->text(), QStringLiteral("1,234"));
    QCOMPARE(named<QLabel>(t.page, "Label12")->text(), QStringLiteral("0.27 Second/s"));
    QVERIFY(t.messages.shown.isEmpty());
  }

  void setsThePageLimitAndTheSlider_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("pageLimit");
    QTest::addColumn<bool>("sliderEnabled");
    QTest::addColumn<int>("sliderMaximum");
    QTest::newRow("9") << "9" << "1" << false << 10;
    QTest::newRow("10") << "10" << "1" << false << 1;
    QTest::newRow("11") << "11" << "2" << true << 2;
    QTest::newRow("20") << "20" << "2" << true << 2;
    QTest::newRow("25") << "25" << "3" << true << 3;
    QTest::newRow("80") << "80" << "8" << true << 8;
    QTest::newRow("85") << "85" << "9" << true << 10;
  }

  void setsThePageLimitAndTheSlider() {
    QFETCH(QString, count);
    QFETCH(QString, pageLimit);
    QFETCH(bool, sliderEnabled);
    QFETCH(int, sliderMaximum);
    Fixture t;
    t.server.queue(imagesPage(count.toStdString(), 3));
    QVERIFY(search(t, "pic"));
    QCOMPARE(QString::fromStdString(pageLimitText(*t.page)), pageLimit);
    QCOMPARE(named<QSlider>(t.page, "Slider2")->isEnabled(), sliderEnabled);
    QCOMPARE(named<QSlider>(t.page, "Slider2")->maximum(), sliderMaximum);
    QCOMPARE(named<QLabel>(t.page, "Label11")->text(), count);
  }

  void aPageWithoutImagesLeavesTheGalleryAlone() {
    Fixture t;
    t.server.queue(imagesPage("95", 3));
    t.server.queue(siteAnswer(demo::noImagesPage({"nothing"})));
    QVERIFY(search(t, "pic"));
    const QByteArray gallery = readFile(inDirectory(t, kGalleryPageFile));
    viewer(t).navigations.clear();
    QVERIFY(search(t, "nothing"));
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Information);
    QCOMPARE(t.messages.shown.first().title, QStringLiteral("Netskim"));
    QCOMPARE(t.messages.shown.first().text, QStringLiteral("No Images Found"));
    QCOMPARE(readFile(inDirectory(t, kGalleryPageFile)), gallery);
    QVERIFY(viewer(t).navigations.isEmpty());
    QCOMPARE(pageLimitText(*t.page), std::string("10"));
    QCOMPARE(named<QLabel>(t.page, "Label11")->text(), QStringLiteral("0"));
    QVERIFY(t.page->thumbnails().empty());
  }

  void aGalleryAskedForBeforeTheViewerIsMadeIsWhatItFirstShows() {
    // Only a test reaches the keyword box of a tab never shown.
    HiddenTab t;
    t.server.queue(imagesPage("95", 3));
    QVERIFY(search(t, "pic"));
    QCOMPARE(named<QLabel>(t.page, "Label11")->text(), QStringLiteral("95"));
    QCOMPARE(t.viewersMade, 0);
    t.showImageTab();
    QCOMPARE(t.viewersMade, 1);
    QCOMPARE(viewer(t).navigations, QStringList({inDirectory(t, kGalleryFrameFile)}));
    QVERIFY(viewer(t).silent);
  }

  void tellsWhenTheGalleryCannotBeWritten() {
    Fixture t;
    // A directory in the gallery page's place cannot be deleted.
    QVERIFY(QDir(t.directory.path()).mkpath("images.html/kept"));
    t.server.queue(imagesPage("95", 3));
    QVERIFY(search(t, "pic"));
    QCOMPARE(t.messages.shown.size(), 1);
    QCOMPARE(t.messages.shown.first().icon, MessageIcon::Exclamation);
    QCOMPARE(t.messages.shown.first().text,
             "The image gallery could not be written to " + inDirectory(t, kGalleryPageFile) +
                 ":\r\nDirectory not empty");
    // The program goes on: the labels and the page limit are shown all the same.
    QCOMPARE(named<QLabel>(t.page, "Label11")->text(), QStringLiteral("95"));
    QCOMPARE(pageLimitText(*t.page), std::string("10"));
    QVERIFY(named<QPushButton>(t.page, "Command3")->isEnabled());
  }

  void theSliderHasNoTip() {
    Fixture t;
    QCOMPARE(named<QSlider>(t.page, "Slider2")->toolTip(), QString());
  }
};

NETSKIM_TEST_MAIN(ImageSearchPageTest)
#include "image_search_page_test.moc"
