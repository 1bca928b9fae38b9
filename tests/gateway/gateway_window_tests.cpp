// Every tab through the real window with its proxy pointed at the gateway, which answers from
// a fake instance on loopback: the layouts the gateway writes are read by the program's own
// parsers, the texts are listed as the instance gave them, the rows open what the instance
// found, and a failing instance gives each tab the error box with the reason, as a proxy's own
// failure.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTcpSocket>
#include <QTreeWidget>
#include <memory>

#include "ask_gateway.h"
#include "crafted_pictures.h"
#include "fake_instance.h"
#include "list_actions.h"
#include "named.h"
#include "tab_driver.h"
#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/image_search_page.h"
#include "search/page_check/page_check_page.h"
#include "search/web/web_results.h"
#include "search/web/web_search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "window_behind_gateway.h"
#include "tls_server.h"
#include "gateway/gateway_server.h"

using namespace netskim;
using namespace netskim::test;

namespace {

// The window, the gateway and the instance behind it.
struct Live : WindowBehindGateway {
  using WindowBehindGateway::WindowBehindGateway;

  bool shown(const QString& text) const {
    for (const ShownMessage& each : t.messages.shown)
      if (each.text == text) return true;
    return false;
  }

  // The error box a tab shows for the gateway's own failure, saying `reason`.
  bool errorSays(const QString& reason) const {
    for (const ShownMessage& each : t.messages.shown) {
      if (each.title == "Error" &&
          each.text.contains("The proxy could not complete the request: " + reason))
        return true;
    }
    return false;
  }

  QString messages() const { return t.messages.titled().join(" / "); }

  // An image search for `count` results, each with the instance's pictures "thumbN" and
  // "fullN"; the thumbnail addresses the gallery then asks the gateway for.
  std::vector<std::string> showImages(int count) {
    const auto pictures = [this](QJsonObject& result, int i) {
      result["img_src"] = instance.pictureAddress(QStringLiteral("full%1").arg(i));
      result["thumbnail_src"] = instance.pictureAddress(QStringLiteral("thumb%1").arg(i));
    };
    instance.answer("images", 1, {200, FakeInstance::results("pic", 1, count, 0, pictures)});
    t.showImageTab();
    ImageSearchPage& page = t.page<ImageSearchPage>();
    if (!search(page, "cats")) return {};
    std::vector<std::string> thumbnails;
    for (const Thumbnail& shown : page.thumbnails()) thumbnails.push_back(shown.thumbnailAddress);
    return thumbnails;
  }
};

// Bytes written as a literal, NULs included.
template <std::size_t N>
QByteArray bytesOf(const char (&text)[N]) {
  return QByteArray(text, static_cast<qsizetype>(N - 1));
}

}  // namespace

class GatewayWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Thirty rows from two pages of the instance; without its estimate the count offers the
  // next page, which reads on where the first stopped; with an estimate the count is the
  // instance's, as far as the gateway can read.
  void webTabFillsItsRowsFromTheInstancesPages() {
    Live live;
    live.instance.answer("general", 1, {200, FakeInstance::results("web", 1, 20, 0)});
    live.instance.answer("general", 2, {200, FakeInstance::results("web", 21, 15, 0)});
    WebSearchPage& page = live.t.page<WebSearchPage>();
    QVERIFY(search(page, "live search"));
    QCOMPARE(live.instance.searches,
             QStringList({"general 1 live search", "general 2 live search"}));
    QCOMPARE(named<QTreeWidget>(&page, "ListView1")->topLevelItemCount(), 30);
    QCOMPARE(named<QTreeWidget>(&page, "ListView1")->topLevelItem(0)->text(0),
             QStringLiteral("http://web.test/1"));
    QVERIFY(rowText(named<QTreeWidget>(&page, "ListView1"), 29).contains("web 30"));
    // No estimate: the count says that it is what came so far, and offers a page more.
    QCOMPARE(named<QLabel>(&page, "Label3")->text(), QStringLiteral("30 so far"));
    QVERIFY(named<QSlider>(&page, "Slider1")->isEnabled());
    QCOMPARE(named<QSlider>(&page, "Slider1")->maximum(), 2);
    QVERIFY(!live.t.messages.errorShown());

    // The next page reads on from the pages already read: only page 3 is new, and it ends
    // the list.
    named<QSlider>(&page, "Slider1")->setValue(2);
    QVERIFY(waitUntil(
        [&] { return named<QTreeWidget>(&page, "ListView1")->topLevelItemCount() == 5; }, 10000));
    QCOMPARE(named<QTreeWidget>(&page, "ListView1")->topLevelItem(0)->text(0),
             QStringLiteral("http://web.test/31"));
    QCOMPARE(live.instance.searches.mid(2), QStringList({"general 3 live search"}));
    QCOMPARE(named<QLabel>(&page, "Label3")->text(), QStringLiteral("35"));

    // An estimate the next request can reach is the count.
    live.instance.answer("general", 1, {200, FakeInstance::results("near", 1, 20, 40)});
    live.instance.answer("general", 2, {200, FakeInstance::results("near", 21, 20, 40)});
    QVERIFY(search(page, "near"));
    QCOMPARE(named<QTreeWidget>(&page, "ListView1")->topLevelItemCount(), 30);
    QCOMPARE(named<QLabel>(&page, "Label3")->text(), QStringLiteral("40"));

    // One beyond it offers the whole pages it can read: 40 results at hand and five pages of
    // 20 more are 140, four pages of 30.
    for (int i = 1; i <= 2; ++i) {
      live.instance.answer("general", i,
                           {200, FakeInstance::results("far", i * 20 - 19, 20, 1234567)});
    }
    QVERIFY(search(page, "far"));
    QCOMPARE(named<QTreeWidget>(&page, "ListView1")->topLevelItemCount(), 30);
    QCOMPARE(named<QLabel>(&page, "Label3")->text(), QStringLiteral("120"));

    // One that the instance's pages end short of is not promised.
    live.instance.answer("general", 1, {200, FakeInstance::results("other", 1, 5, 1234567)});
    live.instance.answer("general", 2, {200, FakeInstance::results("other", 6, 0, 1234567)});
    QVERIFY(search(page, "other"));
    QCOMPARE(named<QTreeWidget>(&page, "ListView1")->topLevelItemCount(), 5);
    QCOMPARE(named<QLabel>(&page, "Label3")->text(), QStringLiteral("5"));
  }

  // Ten images with ids; the viewer's requests for a thumbnail and a picture are answered
  // with the instance's pictures, the second time from the gateway's cache.
  void imageTabShowsThePicturesThroughTheGateway() {
    Live live;
    const auto pictures = [&](QJsonObject& result, int i) {
      if (i == 3) return;  // a result without a picture is not shown
      result["img_src"] = live.instance.pictureAddress(QStringLiteral("full%1").arg(i));
      result["thumbnail_src"] = live.instance.pictureAddress(QStringLiteral("thumb%1").arg(i));
    };
    live.instance.answer("images", 1, {200, FakeInstance::results("pic", 1, 14, 0, pictures)});
    live.t.showImageTab();
    ImageSearchPage& page = live.t.page<ImageSearchPage>();
    QVERIFY(search(page, "cats"));
    QCOMPARE(page.thumbnails().size(), std::size_t(10));
    const std::string thumbnail = page.thumbnails().front().thumbnailAddress;
    QVERIFY2(thumbnail.starts_with("http://images.google.com/images?q=tbn:"), thumbnail.c_str());
    QVERIFY(!live.t.messages.errorShown());

    const QByteArray answer =
        askGateway(live.gateway->port(), QByteArray::fromStdString(thumbnail));
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
    QVERIFY(answer.contains("Content-Type: image/png"));
    QVERIFY(answer.contains("\x89PNG"));
    QCOMPARE(live.instance.pictures, QStringList({"/pictures/thumb1.png"}));
    QVERIFY(askGateway(live.gateway->port(), QByteArray::fromStdString(thumbnail))
                .startsWith("HTTP/1.1 200"));
    QCOMPARE(live.instance.pictures.size(), 1);

    const QByteArray picture =
        askGateway(live.gateway->port(),
                   "http://" + QByteArray::fromStdString(page.thumbnails().front().imageAddress));
    QVERIFY2(picture.startsWith("HTTP/1.1 200"), picture.left(200).constData());
    QCOMPARE(live.instance.pictures.last(), QStringLiteral("/pictures/full1.png"));
  }

  // Many asking for one picture at the same time share one fetch of it.
  void askersOfOnePictureShareItsFetch() {
    Live live;
    const std::vector<std::string> thumbnails = live.showImages(1);
    QCOMPARE(thumbnails.size(), std::size_t(1));
    std::vector<std::unique_ptr<QTcpSocket>> askers;
    for (int i = 0; i < 20; ++i) {
      askers.push_back(std::make_unique<QTcpSocket>());
      askers.back()->connectToHost(QHostAddress::LocalHost, live.gateway->port());
      askers.back()->write("GET " + QByteArray::fromStdString(thumbnails.front()) +
                           " HTTP/1.1\r\nHost: images.google.com\r\n\r\n");
    }
    QVERIFY(waitUntil(
        [&] {
          return std::all_of(askers.begin(), askers.end(), [](const auto& asker) {
            return asker->state() == QAbstractSocket::UnconnectedState;
          });
        },
        20000));
    for (const auto& asker : askers) QVERIFY(asker->readAll().startsWith("HTTP/1.1 200"));
    QCOMPARE(live.instance.pictures, QStringList({"/pictures/thumb1.png"}));
  }

  // Only PNG, JPEG, GIF and WebP pictures reach the viewer, told by their first bytes and
  // passed on under their own type, whatever type their server names: a drawing with scripts
  // (SVG) or a page answered for a picture is refused.
  void onlyRasterPicturesPass_data() {
    QTest::addColumn<QByteArray>("type");   // as the picture's server names it
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("passedAs");  // empty: refused
    const QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>fetch('/x')</script></svg>";
    QTest::newRow("PNG") << QByteArray("image/png") << bytesOf("\x89PNG\r\n\x1a\n\0\0\0\rIHDR")
                         << QByteArray("image/png");
    QTest::newRow("JPEG named as no picture")
        << QByteArray("application/octet-stream") << bytesOf("\xff\xd8\xff\xe0\0\x10JFIF")
        << QByteArray("image/jpeg");
    QTest::newRow("GIF named PNG") << QByteArray("image/png") << bytesOf("GIF89a\x01\0\x01\0")
                                   << QByteArray("image/gif");
    QTest::newRow("WebP") << QByteArray("image/webp") << bytesOf("RIFF\x24\0\0\0WEBPVP8 ")
                          << QByteArray("image/webp");
    QTest::newRow("SVG") << QByteArray("image/svg+xml") << svg << QByteArray();
    QTest::newRow("SVG named PNG") << QByteArray("image/png") << "<?xml version=\"1.0\"?>" + svg
                                   << QByteArray();
    QTest::newRow("HTML named PNG")
        << QByteArray("image/png") << QByteArray("<html><script>alert(1)</script></html>")
        << QByteArray();
    QTest::newRow("HTML") << QByteArray("text/html") << QByteArray("<!DOCTYPE html><p>a page")
                          << QByteArray();
    QTest::newRow("a sound in RIFF") << QByteArray("image/webp")
                                     << bytesOf("RIFF\x24\0\0\0WAVEfmt ") << QByteArray();
    QTest::newRow("nothing") << QByteArray("image/png") << QByteArray() << QByteArray();
  }
  void onlyRasterPicturesPass() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, passedAs);
    Live live;
    live.instance.picture("thumb1", {200, bytes, type});
    const std::vector<std::string> thumbnails = live.showImages(1);
    QCOMPARE(thumbnails.size(), std::size_t(1));
    const QByteArray answer =
        askGateway(live.gateway->port(), QByteArray::fromStdString(thumbnails.front()));
    if (passedAs.isEmpty()) {
      QVERIFY2(answer.startsWith("HTTP/1.1 502"), answer.left(200).constData());
      if (!bytes.isEmpty()) QVERIFY(!answer.contains(bytes));
    } else {
      QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
      QVERIFY2(answer.contains("\r\nContent-Type: " + passedAs + "\r\n"), answer.constData());
      QVERIFY(answer.endsWith("\r\n\r\n" + bytes));
    }
  }

  // Pictures on a loopback or private address are not fetched, whatever the instance names,
  // directly, by name or through a redirect from an address that is allowed; a redirect to an
  // allowed address is followed.
  void picturesOnPrivateAddressesAreRefused_data() {
    QTest::addColumn<QString>("source");   // PORT: a loopback server's that is not allowed
    QTest::addColumn<QByteArray>("redirect");  // from the instance's own picture, when set
    QTest::addColumn<bool>("passed");
    QTest::newRow("an address") << "http://127.0.0.1:PORT/p.png" << QByteArray() << false;
    QTest::newRow("a name") << "http://localhost:PORT/p.png" << QByteArray() << false;
    QTest::newRow("a number") << "http://2130706433:PORT/p.png" << QByteArray() << false;
    QTest::newRow("IPv4 as IPv6") << "http://[::ffff:127.0.0.1]:PORT/p.png" << QByteArray()
                                  << false;
    QTest::newRow("a private network") << "http://192.168.0.1/p.png" << QByteArray() << false;
    QTest::newRow("redirected") << QString() << QByteArray("http://127.0.0.1:PORT/p.png")
                                << false;
    QTest::newRow("redirected by name") << QString() << QByteArray("http://localhost:PORT/p.png")
                                        << false;
    QTest::newRow("redirected where allowed")
        << QString() << QByteArray("/pictures/other.png") << true;
  }
  void picturesOnPrivateAddressesAreRefused() {
    QFETCH(QString, source);
    QFETCH(QByteArray, redirect);
    QFETCH(bool, passed);
    FakeInstance instance;
    gateway::RelayLimits limits;
    QVERIFY(limits.reachable.allow(QStringLiteral("127.0.0.1:%1").arg(instance.port())));
    Live live(limits, instance.url());
    live.t.server.defaultReply.bytes =
        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n\x89PNG\r\n\x1a\n";
    const QString port = QString::number(live.t.server.port());
    if (!redirect.isEmpty()) {
      instance.picture("thumb1", FakeInstance::Answer::raw(
                                     "HTTP/1.1 302 Found\r\nLocation: " +
                                     redirect.replace("PORT", port.toLatin1()) +
                                     "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    }
    const auto pictures = [&](QJsonObject& result, int) {
      result["thumbnail_src"] = source.isEmpty() ? instance.pictureAddress("thumb1")
                                                 : QString(source).replace("PORT", port);
    };
    instance.answer("images", 1, {200, FakeInstance::results("pic", 1, 1, 0, pictures)});
    const QByteArray page =
        askGateway(live.gateway->port(), "http://images.google.com/images?q=cats&start=0");
    const QRegularExpressionMatch thumbnail =
        QRegularExpression("src=(/images\\?q=tbn:[0-9a-f]+):").match(QString::fromLatin1(page));
    QVERIFY2(thumbnail.hasMatch(), page.constData());
    const QByteArray answer = askGateway(
        live.gateway->port(), "http://images.google.com" + thumbnail.captured(1).toLatin1() + ":x");
    if (passed) {
      QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(300).constData());
      QCOMPARE(instance.pictures, QStringList({"/pictures/thumb1.png", "/pictures/other.png"}));
    } else {
      QVERIFY2(answer.startsWith("HTTP/1.1 502"), answer.left(300).constData());
      QVERIFY2(answer.contains("--allow-private"), answer.constData());
    }
    QCOMPARE(live.t.server.connections(), 0);
  }

  // An instance on a loopback address is asked only when allowed; the tab is told why not.
  void anInstanceOnLoopbackIsRefusedUnlessAllowed() {
    Live live(gateway::RelayLimits{});
    live.instance.answer("general", 1, {200, FakeInstance::results("web", 1, 3, 0)});
    const QByteArray answer = askGateway(live.gateway->port(), "http://www.google.com/search?q=x");
    QVERIFY2(answer.contains("127.0.0.1 is a loopback address"), answer.constData());
    QVERIFY(live.instance.searches.isEmpty());
    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, "x"));
    QVERIFY2(live.errorSays("The search instance could not be asked: 127.0.0.1 is a loopback "
                            "address"),
             qPrintable(live.messages()));
    QVERIFY(live.instance.searches.isEmpty());
  }

  // A picture's answer that breaks off, stalls or drips past the deadline after its status
  // line is a failure: the viewer gets no picture and nothing is kept, so each asking fetches
  // it again.
  void aPictureCutShortIsNeitherServedNorKept_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("stall");
    QTest::addColumn<bool>("drip");
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
    const QByteArray start = bytesOf("\x89PNG\r\n\x1a\n\0\0");  // a picture's first ten bytes
    QTest::newRow("fewer bytes than its length")
        << head + "Content-Length: 1000\r\n\r\n" + start << false << false;
    QTest::newRow("chunks without the last one")
        << head + "Transfer-Encoding: chunked\r\n\r\na\r\n" + start + "\r\n" << false << false;
    QTest::newRow("stalls after ten bytes")
        << head + "Content-Length: 1000\r\n\r\n" + start << true << false;
    QTest::newRow("drips after ten bytes")
        << head + "Content-Length: 1000000\r\n\r\n" + start << true << true;
  }
  void aPictureCutShortIsNeitherServedNorKept() {
    QFETCH(QByteArray, raw);
    QFETCH(bool, stall);
    QFETCH(bool, drip);
    Live live(loopbackLimits(), {}, gateway::FetchLimits{8 << 20, 500, 1000});
    live.instance.picture("thumb1", drip ? FakeInstance::Answer::drip(raw, {}, true)
                                         : FakeInstance::Answer::raw(raw, stall));
    const std::vector<std::string> thumbnails = live.showImages(1);
    QCOMPARE(thumbnails.size(), std::size_t(1));
    for (int asked = 1; asked <= 3; ++asked) {
      const QByteArray answer =
          askGateway(live.gateway->port(), QByteArray::fromStdString(thumbnails.front()));
      QVERIFY2(answer.startsWith(stall ? "HTTP/1.1 504" : "HTTP/1.1 502"),
               answer.left(200).constData());
      QVERIFY2(answer.contains("\r\nProxy-Status: netskim-gateway; error="),
               answer.left(300).constData());
      QCOMPARE(live.instance.pictures.size(), asked);
    }
  }

  // The ids of the user's pictures and programs are 128 random bits: counting through ids finds
  // nothing, while the ids the pages gave lead to the results.
  void aGuessedIdIsNotFound() {
    Live live;
    const std::vector<std::string> thumbnails = live.showImages(5);
    QCOMPARE(thumbnails.size(), std::size_t(5));
    live.instance.answer("it", 1, {200, FakeInstance::results("tool", 1, 25, 0)});
    DownloadSearchPage& downloads = live.t.page<DownloadSearchPage>();
    QVERIFY(search(downloads, "editor"));
    QCOMPARE(named<QTreeWidget>(&downloads, "ListView3")->topLevelItemCount(), 25);

    const QRegularExpression randomId("^[0-9a-f]{32}$");
    const QByteArray given = QByteArray::fromStdString(thumbnails.front());
    const QByteArray id = given.mid(given.indexOf("tbn:") + 4).split(':').front();
    QVERIFY2(randomId.match(QString::fromLatin1(id)).hasMatch(), id.constData());
    QVERIFY(askGateway(live.gateway->port(), "http://images.google.com/picture/" + id)
                .startsWith("HTTP/1.1 200"));
    for (int guess = 0; guess <= 40; ++guess) {
      const QByteArray n = QByteArray::number(guess);
      for (const QByteArray& address :
           {"http://images.google.com/picture/" + n, "http://images.google.com/images?q=tbn:" + n +
                                                        ":x",
            "http://www.softcatalogue.net/program/" + n + ".html",
            "http://www.softcatalogue.net/%2Fwww.softcatalogue.net%2Fprogram%2F" + n + ".html"}) {
        const QByteArray answer = askGateway(live.gateway->port(), address);
        QVERIFY2(answer.startsWith("HTTP/1.1 404"), address.constData());
      }
    }
  }

  // A page asked again and again gives the same ids and keeps one copy of each result, its
  // long texts cut: what the gateway keeps stays far below the instance's answer.
  void askingAgainKeepsOneCopy() {
    Live live;
    const QString longText(700 * 1000, QLatin1Char('x'));
    const auto big = [&](QJsonObject& result, int i) {
      result["content"] = longText;
      result["img_src"] = live.instance.pictureAddress(QStringLiteral("full%1").arg(i));
    };
    const QByteArray json = FakeInstance::results("pic", 1, 10, 0, big);
    QVERIFY(json.size() > 7'000'000);
    live.instance.answer("images", 1, {200, json});
    const QRegularExpression picture("/picture/([0-9a-f]+)");
    QStringList first;
    for (int asked = 0; asked < 40; ++asked) {
      const QByteArray answer =
          askGateway(live.gateway->port(), "http://images.google.com/images?q=big&start=0");
      QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
      QStringList ids;
      for (const QRegularExpressionMatch& match :
           picture.globalMatch(QString::fromLatin1(answer))) {
        ids << match.captured(1);
      }
      ids.removeDuplicates();  // a cell names its picture twice
      QCOMPARE(ids.size(), 10);
      if (asked == 0) first = ids;
      QCOMPARE(ids, first);
    }
    QCOMPARE(live.instance.searches.size(), 1);
    QVERIFY2(live.gateway->bytesKept() < 10 * 8 * 1024,
             qPrintable(QString::number(live.gateway->bytesKept())));
  }

  // Rows from title, content and the fields present; opening one resolves through the
  // gateway's program page to the result's own address.
  void downloadTabOpensTheResultsAddress() {
    Live live;
    const auto fields = [](QJsonObject& result, int i) {
      if (i == 1) result["license_name"] = "MIT";
      if (i == 2) result["filesize"] = 123456;
    };
    live.instance.answer("it", 1, {200, FakeInstance::results("tool", 1, 3, 0, fields)});
    DownloadSearchPage& page = live.t.page<DownloadSearchPage>();
    QVERIFY(search(page, "editor"));
    QCOMPARE(named<QTreeWidget>(&page, "ListView3")->topLevelItemCount(), 3);
    QVERIFY2(rowText(named<QTreeWidget>(&page, "ListView3"), 0).contains("MIT"),
             qPrintable(rowText(named<QTreeWidget>(&page, "ListView3"), 0)));
    QVERIFY(rowText(named<QTreeWidget>(&page, "ListView3"), 0).contains("About tool number 1"));
    // A number of bytes in the form of the sizes given as text.
    QVERIFY2(rowText(named<QTreeWidget>(&page, "ListView3"), 1).contains(" 120.6 KB "),
             qPrintable(rowText(named<QTreeWidget>(&page, "ListView3"), 1)));
    QVERIFY(rowText(named<QTreeWidget>(&page, "ListView3"), 2).contains(" - | "));
    doubleClickRow(named<QTreeWidget>(&page, "ListView3"), 1);
    QVERIFY(waitUntil([&] { return !live.t.urls.opened.isEmpty(); }, 10000));
    QCOMPARE(live.t.urls.opened, QStringList({"http://tool.test/2"}));
  }

  void fileTabListsNamesAddressesAndSizes() {
    Live live;
    const auto sizes = [](QJsonObject& result, int i) {
      result["filesize"] = 1000 * i;
      if (i == 2) result["url"] = "http://files.test/a class/file 2.iso";
    };
    live.instance.answer("files", 1, {200, FakeInstance::results("file", 1, 4, 0, sizes)});
    FileSearchPage& page = live.t.page<FileSearchPage>();
    QVERIFY(search(page, "iso"));
    QCOMPARE(named<QTreeWidget>(&page, "ListView4")->topLevelItemCount(), 4);
    QVERIFY(rowText(named<QTreeWidget>(&page, "ListView4"), 0).contains("file 1"));
    QVERIFY(rowText(named<QTreeWidget>(&page, "ListView4"), 0).contains("http://file.test/1"));
    QVERIFY2(rowText(named<QTreeWidget>(&page, "ListView4"), 3).contains("3.9 KB"),
             qPrintable(rowText(named<QTreeWidget>(&page, "ListView4"), 3)));
    // An address the layout could not hold as it is arrives encoded, whole.
    QVERIFY2(rowText(named<QTreeWidget>(&page, "ListView4"), 1)
                 .contains("http://files.test/a%20%63lass/file%202.iso"),
             qPrintable(rowText(named<QTreeWidget>(&page, "ListView4"), 1)));
  }

  // Tabs searching at the same time each get their own answer.
  void tabsSearchAtTheSameTime() {
    Live live;
    live.instance.answer("general", 1, {200, FakeInstance::results("web", 1, 3, 0)});
    live.instance.answer("it", 1, {200, FakeInstance::results("tool", 1, 2, 0)});
    live.instance.answer("files", 1, {200, FakeInstance::results("file", 1, 4, 0)});
    WebSearchPage& web = live.t.page<WebSearchPage>();
    DownloadSearchPage& downloads = live.t.page<DownloadSearchPage>();
    FileSearchPage& files = live.t.page<FileSearchPage>();
    for (KeywordSearchPage* page :
         std::initializer_list<KeywordSearchPage*>{&web, &downloads, &files}) {
      keywordBox(*page)->setText("same time");
      page->searchButton()->click();
    }
    QVERIFY(waitUntil([&] {
      return named<QTreeWidget>(&web, "ListView1")->topLevelItemCount() == 3 &&
             named<QTreeWidget>(&downloads, "ListView3")->topLevelItemCount() == 2 &&
             named<QTreeWidget>(&files, "ListView4")->topLevelItemCount() == 4;
    }, 20000));
    QVERIFY(rowText(named<QTreeWidget>(&downloads, "ListView3"), 0).contains("tool 1"));
    QVERIFY(!live.t.messages.errorShown());
  }

  // Faults of the instance are the gateway's own failures: each tab shows the error box with
  // the reason, parses nothing, and searches again afterwards.
  void aFailingInstanceGivesEachTabTheErrorBox_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    QTest::newRow("JSON turned off")
        << 403 << QByteArray("<html>Forbidden</html>")
        << "The search instance refused the request (403 Forbidden): its JSON output may be "
           "turned off.";
    QTest::newRow("malformed JSON") << 200 << QByteArray("{\"results\": [{\"url\": ")
                                    << "The search instance's answer could not be read: not JSON";
    QTest::newRow("not an answer")
        << 200 << QByteArray("[1, 2, 3]")
        << "The search instance's answer could not be read: not a JSON object but a list.";
    QTest::newRow("a newer instance's failure")
        << 200 << QByteArray("{\"error\": \"no engine answered\"}")
        << "The search instance reported an error: no engine answered.";
    QTest::newRow("a server error") << 500 << QByteArray("oops")
                                    << "The search instance answered with status 500.";
  }
  void aFailingInstanceGivesEachTabTheErrorBox() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    Live live;
    for (const char* category : {"general", "images", "it", "files"})
      live.instance.answer(category, 1, {status, body});
    live.t.showImageTab();
    const auto told = searchEveryKeywordTab(live.t, "x");
    QVERIFY(told);
    // Each tab the one error box; no "No site found" after it.
    for (const QStringList& tab : *told) {
      QVERIFY2(tab.size() == 1 && tab.front().startsWith("Error: ") &&
                   tab.front().contains("The proxy could not complete the request: " + reason),
               qPrintable(tab.join(" / ")));
    }
    QCOMPARE(resultsShown(live.t), QList<int>({0, 0, 0, 0}));

    live.instance.answer("general", 1, {200, FakeInstance::results("back", 1, 2, 0)});
    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, "again"));
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItemCount(), 2);
  }

  // An answer whose results have no address the tabs could open found nothing: no fault.
  void resultsWithoutAddressFindNothing() {
    Live live;
    live.instance.answer(
        "general", 1,
        {200, "{\"results\": [{\"title\": \"no url\"}, {\"url\": \"javascript:x\"}, "
              "{\"url\": \"magnet:?xt=urn:btih:0123\"}]}"});
    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, "x"));
    QVERIFY(live.shown(QString::fromLatin1(kNoSiteFoundMessage)));
    QVERIFY(!live.t.messages.errorShown());
  }

  // A stopped instance: the error box says so.
  void aStoppedInstanceGivesTheErrorBox() {
    const quint16 closedPort = closedLoopbackPort();
    Live live(loopbackLimits(), QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, "x"));
    QVERIFY2(live.errorSays("The search instance could not be asked: Connection refused."),
             qPrintable(live.messages()));
    QVERIFY(!live.shown(QString::fromLatin1(kNoSiteFoundMessage)));
  }

  // An instance that takes the connection and never answers is given up after the time
  // allowed: a gateway timeout.
  void aSilentInstanceGivesTheErrorBox() {
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    Live live(loopbackLimits(),
              QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort())),
              gateway::FetchLimits{1024, 300});
    const QByteArray answer = askGateway(live.gateway->port(), "http://www.google.com/search?q=x");
    QVERIFY2(answer.startsWith("HTTP/1.1 504 Gateway Timeout\r\n"), answer.constData());
    QVERIFY2(answer.contains("\r\nProxy-Status: netskim-gateway; error=http_response_timeout; "
                             "details=\"The search instance could not be asked: no answer "
                             "within 0.3 s.\"\r\n"),
             answer.constData());
    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, "x"));
    QVERIFY(silent.hasPendingConnections());
    QVERIFY2(live.errorSays("The search instance could not be asked: no answer within 0.3 s."),
             qPrintable(live.messages()));
  }

  // A title in any language is listed as it is, on every tab that lists titles.
  void aTitleInJapaneseAndGreekIsListedAsItIs() {
    Live live;
    const QString title = QString::fromUtf8("\u65e5\u672c\u8a9e\u306e\u30da\u30fc\u30b8 "
                                            "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac");
    const auto titled = [&](QJsonObject& result, int) {
      result["title"] = title;
      result["content"] = QString::fromUtf8("Caf\u00e9 \u00fcber \u6771\u4eac");
    };
    for (const char* category : {"general", "it", "files"})
      live.instance.answer(category, 1, {200, FakeInstance::results("t", 1, 1, 0, titled)});
    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, QString::fromUtf8("\u65e5\u672c\u8a9e")));
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItemCount(), 1);
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItem(0)->text(1), title);
    DownloadSearchPage& downloads = live.t.page<DownloadSearchPage>();
    QVERIFY(search(downloads, "x"));
    QCOMPARE(named<QTreeWidget>(&downloads, "ListView3")->topLevelItem(0)->text(0), title);
    QCOMPARE(named<QTreeWidget>(&downloads, "ListView3")->topLevelItem(0)->text(1),
             QString::fromUtf8("Caf\u00e9 \u00fcber \u6771\u4eac"));
    FileSearchPage& files = live.t.page<FileSearchPage>();
    QVERIFY(search(files, "x"));
    QVERIFY2(rowText(named<QTreeWidget>(&files, "ListView4"), 0).contains(title),
             qPrintable(rowText(named<QTreeWidget>(&files, "ListView4"), 0)));
    QVERIFY(!live.t.messages.errorShown());
    QCOMPARE(live.instance.searches.front(),
             QString::fromUtf8("general 1 \u65e5\u672c\u8a9e"));
  }

  // The search reaches the instance as it was typed, "&", "#" and "+" too, from every tab.
  void aSearchReachesTheInstanceAsTyped() {
    Live live;
    const QString typed = QStringLiteral("echo C++ & C# rock+roll");
    live.t.showImageTab();
    QVERIFY(searchEveryKeywordTab(live.t, typed));
    QCOMPARE(live.instance.searches,
             QStringList({"general 1 " + typed, "images 1 " + typed, "it 1 " + typed,
                          "files 1 " + typed}));
  }

  // The file tab lists ftp addresses besides http and https ones, and opens them; the web
  // tab, whose layout holds http and https addresses only, leaves them out. A magnet: result
  // is left out of both.
  void anFtpResultIsListedOnTheFileTab() {
    Live live;
    const auto addresses = [](QJsonObject& result, int i) {
      if (i == 1) result["url"] = QString::fromUtf8("ftp://ftp.test/pub/caf\u00e9.txt");
      if (i == 2) result["url"] = "magnet:?xt=urn:btih:0123456789abcdef";
    };
    for (const char* category : {"general", "files"})
      live.instance.answer(category, 1, {200, FakeInstance::results("f", 1, 3, 0, addresses)});
    FileSearchPage& files = live.t.page<FileSearchPage>();
    QVERIFY(search(files, "txt"));
    QCOMPARE(named<QTreeWidget>(&files, "ListView4")->topLevelItemCount(), 2);
    // Shown as people read it, opened as the gateway gave it.
    QVERIFY2(rowText(named<QTreeWidget>(&files, "ListView4"), 0)
                 .contains(QString::fromUtf8("ftp://ftp.test/pub/caf\u00e9.txt")),
             qPrintable(rowText(named<QTreeWidget>(&files, "ListView4"), 0)));
    QVERIFY(rowText(named<QTreeWidget>(&files, "ListView4"), 1).contains("http://f.test/3"));
    doubleClickRow(named<QTreeWidget>(&files, "ListView4"), 0);
    QVERIFY(waitUntil([&] { return !live.t.urls.opened.isEmpty(); }, 10000));
    QCOMPARE(live.t.urls.opened, QStringList({"ftp://ftp.test/pub/caf%C3%A9.txt"}));

    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, "txt"));
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItemCount(), 1);
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItem(0)->text(0),
             QStringLiteral("http://f.test/3"));
  }

  // The three ways an instance names a picture all show in the gallery: a scheme-relative
  // thumbnail (fetched with the instance's own scheme, here http), a newer instance's
  // "thumbnail", and a full picture alone, scaled down to the thumbnail's box.
  void threePictureFormsShowInTheGallery() {
    Live live;
    const QString base = QStringLiteral("//127.0.0.1:%1/pictures/").arg(live.instance.port());
    const auto pictures = [&](QJsonObject& result, int i) {
      if (i == 1) result["thumbnail_src"] = base + "thumb1.png";
      if (i == 2) result["thumbnail"] = live.instance.pictureAddress("thumb2");
      if (i == 3) result["img_src"] = live.instance.pictureAddress("full3");
    };
    live.instance.picture("full3", {200, FakeInstance::png(QSize(400, 300)), "image/png"});
    live.instance.answer("images", 1, {200, FakeInstance::results("pic", 1, 3, 0, pictures)});
    live.t.showImageTab();
    ImageSearchPage& page = live.t.page<ImageSearchPage>();
    QVERIFY(search(page, "cats"));
    QCOMPARE(page.thumbnails().size(), std::size_t(3));
    QList<QSize> sizes;
    for (const Thumbnail& shown : page.thumbnails()) {
      const QByteArray answer =
          askGateway(live.gateway->port(), QByteArray::fromStdString(shown.thumbnailAddress));
      QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(300).constData());
      QVERIFY(answer.contains("\r\nContent-Type: image/png\r\n"));
      sizes << QImage::fromData(answer.mid(answer.indexOf("\r\n\r\n") + 4)).size();
    }
    QCOMPARE(sizes, QList<QSize>({QSize(8, 6), QSize(8, 6), QSize(100, 75)}));
    QCOMPARE(live.instance.pictures,
             QStringList({"/pictures/thumb1.png", "/pictures/thumb2.png", "/pictures/full3.png"}));
    // The full picture itself stays whole.
    const QByteArray full =
        askGateway(live.gateway->port(),
                   "http://" + QByteArray::fromStdString(page.thumbnails()[2].imageAddress));
    QCOMPARE(QImage::fromData(full.mid(full.indexOf("\r\n\r\n") + 4)).size(), QSize(400, 300));
  }

  // A full picture whose header names more than the gateway decodes is neither scaled into a
  // thumbnail nor passed on for the viewer to decode: its thumbnail is the gateway's refusal,
  // and the ordinary picture beside it is scaled as before.
  void aPictureTooLargeToScaleIsRefused() {
    Live live;
    // A baseline JPEG of 5200 x 5200, more pixels than are decoded (though cheap to decode).
    live.instance.picture("full1", {200, QByteArray::fromStdString(jpegHeader({5200, 5200})),
                                    "image/jpeg"});
    live.instance.picture("full2", {200, FakeInstance::png(QSize(400, 300)), "image/png"});
    const auto pictures = [&](QJsonObject& result, int i) {
      result["img_src"] = live.instance.pictureAddress(QStringLiteral("full%1").arg(i));
    };
    live.instance.answer("images", 1, {200, FakeInstance::results("pic", 1, 2, 0, pictures)});
    const QByteArray page =
        askGateway(live.gateway->port(), "http://images.google.com/images?q=cats&start=0");
    const QRegularExpression thumbnails("src=(/images\\?q=tbn:[0-9a-f]+):");
    QRegularExpressionMatchIterator found = thumbnails.globalMatch(QString::fromLatin1(page));
    QList<QByteArray> answers;
    while (found.hasNext()) {
      const QByteArray thumbnail = found.next().captured(1).toLatin1() + ":x";
      answers << askGateway(live.gateway->port(), "http://images.google.com" + thumbnail);
    }
    QCOMPARE(answers.size(), 2);
    QVERIFY2(answers[0].startsWith("HTTP/1.1 502"), answers[0].left(300).constData());
    QVERIFY2(answers[0].contains("too large to be scaled"), answers[0].constData());
    QVERIFY2(answers[1].startsWith("HTTP/1.1 200"), answers[1].left(300).constData());
    QCOMPARE(QImage::fromData(answers[1].mid(answers[1].indexOf("\r\n\r\n") + 4)).size(),
             QSize(100, 75));
  }

  // A picture the gateway does not pass on is its fault, told as a proxy tells it, whose body
  // is a drawing of the thumbnail's box with the reason in a few words, for the gallery's
  // cell; the log keeps the detail.
  void aRefusedPictureIsDrawnWithItsReason() {
    Live live;
    live.instance.picture("page", {200, "<html>no picture</html>", "text/html"});
    live.instance.picture("huge", {200, QByteArray::fromStdString(jpegHeader({5200, 5200})),
                                   "image/jpeg"});
    live.instance.picture("gone", {404, "gone", "text/plain"});
    const auto pictures = [&](QJsonObject& result, int i) {
      if (i == 1) result["thumbnail_src"] = QStringLiteral("http://10.0.0.1/private.png");
      if (i == 2) result["thumbnail_src"] = live.instance.pictureAddress("page");
      if (i == 3) result["img_src"] = live.instance.pictureAddress("huge");
      if (i == 4) result["thumbnail_src"] = live.instance.pictureAddress("gone");
    };
    live.instance.answer("images", 1, {200, FakeInstance::results("pic", 1, 4, 0, pictures)});
    live.t.showImageTab();
    ImageSearchPage& page = live.t.page<ImageSearchPage>();
    named<QLineEdit>(&page, "Text7")->setText("cats");
    QVERIFY(search(page));
    QCOMPARE(page.thumbnails().size(), std::size_t(4));
    QStringList reasons;
    for (const Thumbnail& shown : page.thumbnails()) {
      const QByteArray answer =
          askGateway(live.gateway->port(), QByteArray::fromStdString(shown.thumbnailAddress));
      QVERIFY2(answer.startsWith("HTTP/1.1 502 Bad Gateway\r\nProxy-Status: netskim-gateway; "),
               answer.left(300).constData());
      QVERIFY(answer.contains("\r\nContent-Type: image/svg+xml\r\n"));
      const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
      QVERIFY2(body.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                               "height=\"75\">"),
               body.constData());
      static const QRegularExpression text(">([^<]+)</text>");
      QStringList lines;
      for (QRegularExpressionMatchIterator each = text.globalMatch(QString::fromUtf8(body));
           each.hasNext();)
        lines << each.next().captured(1);
      reasons << lines.join(' ');
    }
    QCOMPARE(reasons, QStringList({"Refused: private address", "Refused: not a picture",
                                   "Refused: too large", "No picture: status 404"}));
  }

  // The download tab lists "&" as "&", as the web and file tabs do.
  void theDownloadTabListsAnAmpersandAsIs() {
    Live live;
    const auto texts = [](QJsonObject& result, int) {
      result["title"] = "Tom & Jerry";
      result["content"] = "Cats &amp; mice <b>chase</b>";
      result["license_name"] = "GPL & more";
    };
    for (const char* category : {"general", "it", "files"})
      live.instance.answer(category, 1, {200, FakeInstance::results("t", 1, 1, 0, texts)});
    DownloadSearchPage& downloads = live.t.page<DownloadSearchPage>();
    QVERIFY(search(downloads, "tom"));
    QCOMPARE(rowText(named<QTreeWidget>(&downloads, "ListView3"), 0),
             QString::fromUtf8("Tom & Jerry | Cats &amp; mice \u00abb\u00bbchase\u00ab/b\u00bb | "
                               "- | - | GPL & more"));
    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, "tom"));
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItem(0)->text(1),
             QStringLiteral("Tom & Jerry"));
    FileSearchPage& files = live.t.page<FileSearchPage>();
    QVERIFY(search(files, "tom"));
    QVERIFY2(rowText(named<QTreeWidget>(&files, "ListView4"), 0).contains("Tom & Jerry"),
             qPrintable(rowText(named<QTreeWidget>(&files, "ListView4"), 0)));
  }

  // The page check's own requests pass through: plain http to the page's server, https in a
  // tunnel to the one port allowed.
  void pageCheckPassesThroughTheGateway() {
    TlsServer secure(TlsServer::Mode::Direct);
    secure.reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html>secure cats</html>";
    gateway::RelayLimits limits = loopbackLimits();
    limits.tunnelPort = secure.port();
    Live live(limits);
    live.t.server.defaultReply = Reply::ok("<html>plain cats</html>");
    PageCheckPage& page = live.t.page<PageCheckPage>();

    QVERIFY(check(page, QStringLiteral("127.0.0.1:%1/page.html").arg(live.t.server.port()),
                  "cats dogs"));
    QCOMPARE(rowText(named<QTreeWidget>(&page, "ListView2"), 0), QStringLiteral("cats | Found"));
    QCOMPARE(rowText(named<QTreeWidget>(&page, "ListView2"), 1),
             QStringLiteral("dogs | Not Found"));

    QVERIFY(check(page, QStringLiteral("https://127.0.0.1:%1/page.html").arg(secure.port()),
                  "secure"));
    QCOMPARE(rowText(named<QTreeWidget>(&page, "ListView2"), 0), QStringLiteral("secure | Found"));
    QVERIFY(!live.t.messages.errorShown());

    // Any other port is refused: the program says the proxy opened no tunnel.
    QVERIFY(check(page,
                  QStringLiteral("https://127.0.0.1:%1/page.html").arg(live.t.server.port()),
                  "secure"));
    QVERIFY(live.t.messages.errorShown());
  }
};

NETSKIM_TEST_MAIN(GatewayWindowTest)
#include "gateway_window_tests.moc"
