// The gallery in the real embedded viewer: its pictures come through the configured proxy,
// a hostile address stays text, and a click opens the image in a viewer window of its own.
// A test executable of its own: the viewer's proxy is the whole process's.
#include "app/live_search.h"
#include "fake_instance.h"
#include "modal_dialog.h"
#include "named.h"
#include "search/images/image_search_page.h"
#include "tab_driver.h"
#include "app/proxy_dialog.h"
#include "test_main.h"
#include "test_window.h"
#include "tests/search/images/image_result_page.h"
#include "site-layouts/http_message.h"
#include "tools/demo-sites/image_results_page.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace netskim;
using namespace netskim::test;

namespace {

constexpr char kImageHost[] = "images.gallery.test";

// The window on a settings file whose proxy is `proxy`, the image host out of direct reach,
// shown with the image tab in front.
void startThroughProxy(TestWindow& t, const LoopbackServer& proxy) {
  QFile settings(t.directory.path() + "/Netskim.ini");
  QVERIFY(settings.open(QIODevice::WriteOnly));
  settings.write("[ProxySwitch]\nValue=on\n[ProxyHost]\nValue=127.0.0.1\n[ProxyPort]\nValue=" +
                 QByteArray::number(proxy.port()) + "\n");
  settings.close();
  t.endpoints.imageSearchHost = kImageHost;
  t.restart();
  t.showImageTab();
}

// The viewer the module made: its widget is the browser's view.
QWebEngineView* view(TestWindow& t) {
  return qobject_cast<QWebEngineView*>(t.page<ImageSearchPage>().gallery()->viewer()->widget());
}

// Runs a script in the viewer and waits for its answer.
QVariant evaluate(TestWindow& t, const QString& script) {
  QVariant answer;
  bool answered = false;
  view(t)->page()->runJavaScript(script, [&](const QVariant& result) {
    answer = result;
    answered = true;
  });
  if (!waitUntil([&] { return answered; }, 10000))
    QTest::qFail(qPrintable("no answer to " + script), __FILE__, __LINE__);
  return answer;
}

// How many pictures of the gallery's frame have loaded whose thumbnail names begin with
// `prefix`; -1 before a gallery is there.
int loadedPictures(TestWindow& t, const QString& prefix) {
  return evaluate(t,
                  QStringLiteral("(function() {"
                                 "  var frame = window.frames[0];"
                                 "  if (!frame || location.href.indexOf('new.html') < 0) return -1;"
                                 "  var loaded = 0;"
                                 "  for (var image of frame.document.images)"
                                 "    if (image.src.indexOf('tbn:%1') > 0 && image.complete &&"
                                 "        image.naturalWidth > 0) ++loaded;"
                                 "  return loaded;"
                                 "})()")
                      .arg(prefix))
      .toInt();
}

int thumbnailRequests(const LoopbackServer& server, const QByteArray& name) {
  int count = 0;
  for (const QByteArray& request : server.requests())
    if (request.startsWith("GET http://images.gallery.test/images?q=tbn:" + name + ":")) ++count;
  return count;
}

// The picture window a gallery link opened, if one is shown.
QWidget* pictureWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "PictureWindow" && w->isVisible()) return w;
  return nullptr;
}

QWebEngineView* pictureView(QWidget* window) { return window->findChild<QWebEngineView*>(); }

// A settings file beside the pages, as a program in a folder of its own keeps it.
void writeSettings(const QString& directory) {
  QFile settings(directory + "/Netskim.ini");
  QVERIFY(settings.open(QIODevice::WriteOnly));
  settings.write("[ProxySwitch]\nValue=off\n");
}

std::vector<demo::Entry> pictures(const std::string& prefix, int count) {
  std::vector<demo::Entry> rows;
  for (int i = 1; i <= count; ++i)
    rows.push_back({prefix + std::to_string(i), "http://x.test/", "a picture"});
  return rows;
}

}  // namespace

class ImageGalleryViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void thePicturesComeThroughTheProxy() {
    TestWindow t(true);
    startThroughProxy(t, t.server);
    t.server.queue(siteAnswer(demo::imageResultsPage(pictures("a", 3), "3", "0.1", kImageHost)));
    t.server.defaultReply = siteAnswer(demo::thumbnailPicture("card"), "image/svg+xml");
    QVERIFY(search(t.page<ImageSearchPage>(), "pictures"));
    QVERIFY(waitUntil([&] { return loadedPictures(t, "a") == 3; }, 20000));
    QCOMPARE(thumbnailRequests(t.server, "a1"), 1);
    QCOMPARE(thumbnailRequests(t.server, "a3"), 1);
  }

  void aNewProxyReachesTheViewer() {
    TestWindow t(true);
    LoopbackServer first;
    startThroughProxy(t, first);
    first.queue(siteAnswer(demo::imageResultsPage(pictures("b", 2), "2", "0.1", kImageHost)));
    first.defaultReply = siteAnswer(demo::thumbnailPicture("card"), "image/svg+xml");
    QVERIFY(search(t.page<ImageSearchPage>(), "pictures"));
    QVERIFY(waitUntil([&] { return loadedPictures(t, "b") == 2; }, 20000));

    // The Proxy dialog points the proxy at another server.
    LoopbackServer second;
    second.queue(siteAnswer(demo::imageResultsPage(pictures("c", 2), "2", "0.1", kImageHost)));
    second.defaultReply = siteAnswer(demo::thumbnailPicture("card"), "image/svg+xml");
    QVERIFY(actOnDialog<ProxyDialog>([&] { t.window->proxyAction->trigger(); },
                                     [&](ProxyDialog& d) {
                                       d.portBox->setText(QString::number(second.port()));
                                       d.accept();
                                     }));
    QVERIFY(search(t.page<ImageSearchPage>(), "other"));
    QVERIFY(waitUntil([&] { return loadedPictures(t, "c") == 2; }, 20000));
    QCOMPARE(thumbnailRequests(second, "c1"), 1);
    QCOMPARE(thumbnailRequests(first, "c1"), 0);
  }

  // Live search: a picture the gateway refuses (at a private address) shows in its cell as
  // the gateway's drawing of the reason, of the thumbnail's size, beside a picture it passes
  // on; neither is a broken picture.
  void aRefusedPictureSaysWhyInItsCell() {
    TestWindow t(true);
    FakeInstance instance;
    const auto thumbnails = [&](QJsonObject& result, int i) {
      result["thumbnail_src"] = i == 1 ? instance.pictureAddress("thumb1")
                                       : QStringLiteral("http://10.0.0.1/private.png");
    };
    instance.answer("images", 1, {200, FakeInstance::results("pic", 1, 2, 0, thumbnails)});
    t.endpoints = Endpoints{};
    t.restart();
    QVERIFY(!t.window->liveSearch().setInstance(instance.url()));
    t.showImageTab();
    QVERIFY(search(t.page<ImageSearchPage>(), "pictures"));
    QVERIFY(waitUntil([&] { return loadedPictures(t, "") == 2; }, 20000));
    QCOMPARE(evaluate(t, "Array.from(window.frames[0].document.images, image =>"
                         "  image.naturalWidth + 'x' + image.naturalHeight).join(' ')")
                 .toString(),
             QStringLiteral("8x6 100x75"));
    QCOMPARE(instance.pictures, QStringList({"/pictures/thumb1.png"}));
  }

  void aHostileAddressStaysText() {
    TestWindow t(true);
    startThroughProxy(t, t.server);
    const std::string hostile = "x.test/\"><script>parent.document.title='owned'</script><b";
    t.server.queue(siteAnswer(fixtures::imageResultPage({hostile, "y.test/fine.svg"}, "2")));
    t.server.defaultReply = siteAnswer(demo::thumbnailPicture("card"), "image/svg+xml");
    QVERIFY(search(t.page<ImageSearchPage>(), "pictures"));
    QVERIFY(waitUntil([&] { return loadedPictures(t, "id") == 2; }, 20000));
    const QString body =
        evaluate(t,
                 "(function() {"
                 "  var body = window.frames[0].document.body;"
                 "  return body.getElementsByTagName('script').length + ' ' +"
                 "    body.getElementsByTagName('b').length + ' ' +"
                 "    body.getElementsByTagName('a').length + ' ' + document.title;"
                 "})()")
            .toString();
    QCOMPARE(body, QStringLiteral("0 0 2 "));
  }

  // The gallery's pages are the program's own: what they can read of the disk is the pages
  // beside them, not the settings file, not any other file.
  void aGalleryPageReadsNoOtherFile() {
    TestWindow t(true);
    t.showImageTab();
    QTemporaryDir elsewhere;
    QFile secret(elsewhere.path() + "/secret.txt");
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("the secret");
    secret.close();
    QFile probe(t.directory.path() + "/probe.html");
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.write(
        "<html><body><script>"
        "function read(address) {"
        "  try { var x = new XMLHttpRequest(); x.open('GET', address, false); x.send();"
        "        return x.status == 200 || x.status == 0 ? x.responseText : 'refused'; }"
        "  catch (e) { return 'refused'; } }"
        "document.title = [read('file://" +
        QUrl::toPercentEncoding(secret.fileName(), "/") +
        "'), read('file:///etc/passwd').substring(0, 7), read('Netskim.ini'),"
        " read('blank.htm').substring(0, 12)].join('|');"
        "</script></body></html>");
    probe.close();
    writeSettings(t.directory.path());
    t.page<ImageSearchPage>().gallery()->navigate(probe.fileName());
    QVERIFY(waitUntil([&] { return view(t)->title().contains('|'); }, 20000));
    QCOMPARE(view(t)->title(), QStringLiteral("refused|refused|refused|<html><head>"));
  }

  // A picture window shows a picture: an answer that is a page, or a picture that holds a
  // script, runs nothing.
  void aPictureWindowRunsNoScript_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("html") << QByteArray(sites::httpResponse(
        "<html><body><script>new Image().src = 'http://images.gallery.test/ran-script';"
        "</script></body></html>").c_str());
    QTest::newRow("svg") << QByteArray(sites::httpResponse(
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><script>"
        "new Image().src = 'http://images.gallery.test/ran-script';</script></svg>",
        "image/svg+xml").c_str());
  }

  void aPictureWindowRunsNoScript() {
    QFETCH(QByteArray, answer);
    TestWindow t(true);
    startThroughProxy(t, t.server);
    t.server.queue(siteAnswer(demo::imageResultsPage(pictures("e", 1), "1", "0.1", kImageHost)));
    t.server.defaultReply = siteAnswer(demo::thumbnailPicture("card"), "image/svg+xml");
    QVERIFY(search(t.page<ImageSearchPage>(), "pictures"));
    QVERIFY(waitUntil([&] { return loadedPictures(t, "e") == 1; }, 20000));
    const QByteArray picture = "GET http://images.gallery.test/pictures/e1.svg ";
    Reply hostile;
    hostile.bytes = answer;
    t.server.defaultReply = hostile;
    evaluate(t, "window.frames[0].document.links[0].click()");
    QVERIFY(waitUntil([&] {
      for (const QByteArray& request : t.server.requests())
        if (request.startsWith(picture)) return true;
      return false;
    }, 20000));
    QVERIFY(waitUntil([&] { return pictureWindow() != nullptr; }, 20000));
    QWidget* window = pictureWindow();
    const auto closeWindow = qScopeGuard([window] { window->close(); });
    QVERIFY(waitUntil([&] {
      return window->windowTitle().startsWith("1 of 1") &&
             window->windowTitle().endsWith(" - http://images.gallery.test/pictures/e1.svg");
    }));
    // What the window shows, once its own page is in, is one picture of that address. A script
    // asked of a page about to be replaced may never answer: it is asked again.
    const QString picture1 = QStringLiteral("1 http://images.gallery.test/pictures/e1.svg 0");
    QVERIFY(waitUntil([&] {
      QVariant shown;
      pictureView(window)->page()->runJavaScript(
          "document.images.length + ' ' + (document.images[0] || {}).src + ' ' + "
          "document.scripts.length",
          QWebEngineScript::ApplicationWorld, [&](const QVariant& v) { shown = v; });
      // Only a pause: an answer that never comes is no match, and the script is asked again.
      waitUntil([&] { return shown.isValid(); }, 2000);
      return shown.toString() == picture1;
    }, 60000));
    // Time for a script to have asked, had one run: the page asks for the picture again.
    const int before = t.server.requests().size();
    pictureView(window)->page()->triggerAction(QWebEnginePage::Reload);
    QVERIFY(t.server.waitForRequests(before + 1, 20000));
    for (const QByteArray& request : t.server.requests()) QVERIFY(!request.contains("ran-script"));
  }

  void aClickOpensTheImageInAViewerWindowOfItsOwn() {
    TestWindow t(true);
    startThroughProxy(t, t.server);
    t.server.queue(siteAnswer(demo::imageResultsPage(pictures("d", 2), "2", "0.1", kImageHost)));
    t.server.defaultReply = siteAnswer(demo::thumbnailPicture("card"), "image/svg+xml");
    QVERIFY(search(t.page<ImageSearchPage>(), "pictures"));
    QVERIFY(waitUntil([&] { return loadedPictures(t, "d") == 2; }, 20000));
    QVERIFY(!pictureWindow());
    evaluate(t, "window.frames[0].document.links[1].click()");
    QVERIFY(waitUntil([&] { return pictureWindow() != nullptr; }, 10000));
    const QString address = QStringLiteral("http://images.gallery.test/pictures/d2.svg");
    QVERIFY(waitUntil([&] { return pictureWindow()->windowTitle().endsWith(address); }, 10000));
    pictureWindow()->close();
  }

  // The picture window from the keyboard: it says which of the gallery's pictures it shows,
  // and once it is in its size and type; Left and Right (and the buttons) step through the
  // gallery's page, Esc and Ctrl+W close it.
  void thePictureWindowStepsThroughTheGallery() {
    TestWindow t(true);
    startThroughProxy(t, t.server);
    t.server.queue(siteAnswer(demo::imageResultsPage(pictures("f", 3), "3", "0.1", kImageHost)));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(30, 20, QImage::Format_RGB32).save(&buffer, "PNG");
    t.server.defaultReply = siteAnswer(png.toStdString(), "image/png");
    QVERIFY(search(t.page<ImageSearchPage>(), "pictures"));
    QVERIFY(waitUntil([&] { return loadedPictures(t, "f") == 3; }, 20000));
    evaluate(t, "window.frames[0].document.links[1].click()");
    QVERIFY(waitUntil([&] { return pictureWindow() != nullptr; }, 10000));
    QWidget* window = pictureWindow();
    QPointer<QWidget> open(window);
    const auto closeWindow = qScopeGuard([open] { if (open) open->close(); });
    const auto titled = [&](int which) {
      const QString title = QStringLiteral("%1 of 3 - 30 x 20 PNG - "
                                           "http://images.gallery.test/pictures/f%1.svg")
                                .arg(which);
      return waitUntil([&] { return window->windowTitle() == title; }, 20000);
    };
    QVERIFY2(titled(2), qPrintable(window->windowTitle()));
    auto* previous = window->findChild<QPushButton*>("previousButton");
    auto* next = window->findChild<QPushButton*>("nextButton");
    QVERIFY(previous->isEnabled() && next->isEnabled());
    // The keys reach the window where the browser's view has the keyboard.
    QWidget* keys = pictureView(window)->focusProxy() ? pictureView(window)->focusProxy()
                                                      : pictureView(window);
    QTest::keyClick(keys, Qt::Key_Right);
    QVERIFY2(titled(3), qPrintable(window->windowTitle()));
    QVERIFY(!next->isEnabled());
    QTest::keyClick(keys, Qt::Key_Right);
    QVERIFY(titled(3));
    QTest::keyClick(keys, Qt::Key_Left);
    QVERIFY(titled(2));
    previous->click();
    QVERIFY(titled(1));
    QVERIFY(!previous->isEnabled());
    next->click();
    QVERIFY(titled(2));
    // A focused button does its work on Enter and on Space.
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    QVERIFY(titled(3));
    previous->setFocus();
    QTest::keyClick(previous, Qt::Key_Space);
    QVERIFY(titled(2));
    QTest::keyClick(keys, Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return open.isNull(); }));

    evaluate(t, "window.frames[0].document.links[0].click()");
    QVERIFY(waitUntil([&] { return pictureWindow() != nullptr; }, 10000));
    open = pictureWindow();
    QVERIFY(waitUntil([&] { return open->windowTitle().startsWith("1 of 3 - "); }, 20000));
    QTest::keyClick(open->findChild<QPushButton*>("nextButton"), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(waitUntil([&] { return open.isNull(); }));
  }
};

NETSKIM_TEST_MAIN(ImageGalleryViewerTest)
#include "image_gallery_viewer_test.moc"
