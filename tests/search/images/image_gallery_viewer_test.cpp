// The gallery in the real embedded viewer: its pictures come through the configured proxy,
// a hostile address stays text, and a click opens the image in a viewer window of its own.
// A test executable of its own: the viewer's proxy is the whole process's.
#include "modal_dialog.h"
#include "search/images/image_search_page.h"
#include "settings/proxy_dialog.h"
#include "test_main.h"
#include "test_window.h"
#include "tests/search/images/image_result_page.h"
#include "tools/site-layouts/http_message.h"
#include "tools/demo-sites/image_results_page.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace netskim;
using namespace netskim::test;

namespace {

constexpr char kImageHost[] = "images.gallery.test";

Reply page(const std::string& body, std::string_view type = "text/html") {
  Reply reply;
  reply.bytes = QByteArray::fromStdString(sites::httpResponse(body, type));
  return reply;
}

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
  return qobject_cast<QWebEngineView*>(t.page<ImageSearchPage>().IMGViewer->viewer()->widget());
}

// Runs a script in the viewer and waits for its answer.
QVariant evaluate(TestWindow& t, const QString& script) {
  QVariant answer;
  bool answered = false;
  view(t)->page()->runJavaScript(script, [&](const QVariant& result) {
    answer = result;
    answered = true;
  });
  waitUntil([&] { return answered; }, 10000);
  return answer;
}

// How many pictures of the gallery's frame have loaded whose thumbnail names begin with
// `prefix`; -1 before a gallery is there.
int loadedPictures(TestWindow& t, const QString& prefix) {
  return evaluate(t, QStringLiteral("(function() {"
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

void search(TestWindow& t, const QString& keywords) {
  auto& images = t.page<ImageSearchPage>();
  images.Text7->setText(keywords);
  QTest::keyClick(images.Text7, Qt::Key_Return);
  QVERIFY(waitUntil([&] { return !images.statusTimer().isActive(); }, 10000));
}

int thumbnailRequests(const LoopbackServer& server, const QByteArray& name) {
  int count = 0;
  for (const QByteArray& request : server.requests())
    if (request.startsWith("GET http://images.gallery.test/images?q=tbn:" + name + ":")) ++count;
  return count;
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
    t.server.queue(page(demo::imageResultsPage(pictures("a", 3), "3", "0.1", kImageHost)));
    t.server.defaultReply = page(demo::thumbnailPicture("card"), "image/svg+xml");
    search(t, "pictures");
    QVERIFY(waitUntil([&] { return loadedPictures(t, "a") == 3; }, 20000));
    QCOMPARE(thumbnailRequests(t.server, "a1"), 1);
    QCOMPARE(thumbnailRequests(t.server, "a3"), 1);
  }

  void aNewProxyReachesTheViewer() {
    TestWindow t(true);
    LoopbackServer first;
    startThroughProxy(t, first);
    first.queue(page(demo::imageResultsPage(pictures("b", 2), "2", "0.1", kImageHost)));
    first.defaultReply = page(demo::thumbnailPicture("card"), "image/svg+xml");
    search(t, "pictures");
    QVERIFY(waitUntil([&] { return loadedPictures(t, "b") == 2; }, 20000));

    // The Proxy dialog points the proxy at another server.
    LoopbackServer second;
    second.queue(page(demo::imageResultsPage(pictures("c", 2), "2", "0.1", kImageHost)));
    second.defaultReply = page(demo::thumbnailPicture("card"), "image/svg+xml");
    QVERIFY(actOnDialog<ProxyDialog>([&] { t.window->proxymnu->trigger(); },
                                     [&](ProxyDialog& d) {
                                       d.Text2->setText(QString::number(second.port()));
                                       d.accept();
                                     }));
    search(t, "other");
    QVERIFY(waitUntil([&] { return loadedPictures(t, "c") == 2; }, 20000));
    QCOMPARE(thumbnailRequests(second, "c1"), 1);
    QCOMPARE(thumbnailRequests(first, "c1"), 0);
  }

  void aHostileAddressStaysText() {
    TestWindow t(true);
    startThroughProxy(t, t.server);
    const std::string hostile = "x.test/\"><script>parent.document.title='owned'</script><b";
    t.server.queue(page(fixtures::imageResultPage({hostile, "y.test/fine.svg"}, "2")));
    t.server.defaultReply = page(demo::thumbnailPicture("card"), "image/svg+xml");
    search(t, "pictures");
    QVERIFY(waitUntil([&] { return loadedPictures(t, "id") == 2; }, 20000));
    const QString body = evaluate(t,
                                  "(function() {"
                                  "  var body = window.frames[0].document.body;"
                                  "  return body.getElementsByTagName('script').length + ' ' +"
                                  "    body.getElementsByTagName('b').length + ' ' +"
                                  "    body.getElementsByTagName('a').length + ' ' + document.title;"
                                  "})()")
                             .toString();
    QCOMPARE(body, QStringLiteral("0 0 2 "));
  }

  void aClickOpensTheImageInAViewerWindowOfItsOwn() {
    TestWindow t(true);
    startThroughProxy(t, t.server);
    t.server.queue(page(demo::imageResultsPage(pictures("d", 2), "2", "0.1", kImageHost)));
    t.server.defaultReply = page(demo::thumbnailPicture("card"), "image/svg+xml");
    search(t, "pictures");
    QVERIFY(waitUntil([&] { return loadedPictures(t, "d") == 2; }, 20000));
    const auto windowOfItsOwn = []() -> QWebEngineView* {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* opened = qobject_cast<QWebEngineView*>(w); opened && opened->isVisible())
          return opened;
      return nullptr;
    };
    QVERIFY(!windowOfItsOwn());
    evaluate(t, "window.frames[0].document.links[1].click()");
    QVERIFY(waitUntil([&] { return windowOfItsOwn() != nullptr; }, 10000));
    const QString address = QStringLiteral("http://images.gallery.test/pictures/d2.svg");
    QVERIFY(waitUntil([&] { return windowOfItsOwn()->url().toString() == address; }, 10000));
    QCOMPARE(windowOfItsOwn()->windowTitle(), address);
    windowOfItsOwn()->close();
  }
};

NETSKIM_TEST_MAIN(ImageGalleryViewerTest)
#include "image_gallery_viewer_test.moc"
