#include "ui/web_engine_viewer.h"

#include "ui/generated_pages_scheme.h"
#include "ui/picture_window.h"

#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QPalette>
#include <QQuickWindow>
#include <QUrl>

#include <type_traits>
#include <utility>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace netskim {
namespace {

// The one handler of the program's own pages, for the browser's one profile.
GeneratedPagesScheme& pagesScheme() {
  QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
  static GeneratedPagesScheme* const scheme = [profile] {
    auto* handler = new GeneratedPagesScheme(profile);
    profile->installUrlSchemeHandler(GeneratedPagesScheme::kScheme, handler);
    return handler;
  }();
  return *scheme;
}

// Draws a page and the frames it holds (of the same origin, as the program's pages are) in
// the dark scheme: light text and links that read on dark.
const char kDarkScheme[] =
    "(function () {"
    "  function darken(d) {"
    "    if (d && d.documentElement) d.documentElement.style.colorScheme = 'dark';"
    "  }"
    "  darken(document);"
    "  var frames = document.querySelectorAll('frame, iframe');"
    "  for (var i = 0; i < frames.length; ++i) {"
    "    darken(frames[i].contentDocument);"
    "    frames[i].addEventListener('load', function (e) { darken(e.target.contentDocument); });"
    "  }"
    "})();";

// The program's pages set no colours of their own, so the browser's defaults (white, black
// text) would stand out on a dark desktop: the canvas takes the palette's base colour, and on
// a dark palette the pages are drawn in the dark scheme, as the desktop's own controls are.
// The browser runs an injected script in no frame, and in the top page not always on the
// first load, so the scheme is also set once every load has finished.
void followPalette(QWebEnginePage* page, const QPalette& palette) {
  const QColor base = palette.color(QPalette::Base);
  page->setBackgroundColor(base);
  if (base.lightness() >= 128) return;
  QWebEngineScript dark;
  dark.setName(QStringLiteral("dark colour scheme"));
  dark.setInjectionPoint(QWebEngineScript::DocumentReady);
  dark.setWorldId(QWebEngineScript::ApplicationWorld);
  dark.setSourceCode(QString::fromLatin1(kDarkScheme));
  page->scripts().insert(dark);
  QObject::connect(page, &QWebEnginePage::loadFinished, page, [page] {
    page->runJavaScript(QString::fromLatin1(kDarkScheme), QWebEngineScript::ApplicationWorld);
  });
}

class SilentPage : public QWebEnginePage {
 public:
  explicit SilentPage(QObject* parent) : QWebEnginePage(parent) {
    // The gallery is a page of the program's own whose pictures are on the web; only
    // addresses made safe to write go into it. Files of the disk are no business of it.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // The generated pages are written in UTF-8.
    settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
  }

  void setSilent(bool silent) {
    silent_ = silent;
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, !silent);
  }

 protected:
  void javaScriptAlert(const QUrl& origin, const QString& text) override {
    if (!silent_) QWebEnginePage::javaScriptAlert(origin, text);
  }
  bool javaScriptConfirm(const QUrl& origin, const QString& text) override {
    return silent_ ? false : QWebEnginePage::javaScriptConfirm(origin, text);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value,
                        QString* result) override {
    return silent_ ? false : QWebEnginePage::javaScriptPrompt(origin, text, value, result);
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}

  // A link with target "_blank" opens the picture in a viewer window of its own.
  QWebEnginePage* createWindow(WebWindowType) override;

 private:
  bool silent_ = false;
};

// The gallery page's pictures, in its order, wherever its frame holds them.
constexpr char kGalleryPictures[] =
    "(function() {"
    "  var documents = [document], pictures = [];"
    "  for (var i = 0; i < window.frames.length; ++i)"
    "    try { documents.push(window.frames[i].document); } catch (e) {}"
    "  for (var d of documents)"
    "    for (var link of d.links) if (link.target == '_blank') pictures.push(link.href);"
    "  return pictures; })()";

QWebEnginePage* SilentPage::createWindow(WebWindowType) {
  auto* window = new PictureWindow;
  window->page()->setBackgroundColor(window->palette().color(QPalette::Base));
  window->resize(800, 600);
  window->show();
  QPointer<PictureWindow> opened(window);
  runJavaScript(QString::fromLatin1(kGalleryPictures), QWebEngineScript::ApplicationWorld,
                [opened](const QVariant& found) {
                  if (!opened) return;
                  QList<QUrl> pictures;
                  for (const QVariant& each : found.toList()) pictures << QUrl(each.toString());
                  opened->setPictures(std::move(pictures));
                });
  return window->page();
}

QLoggingCategory::CategoryFilter passedOn = nullptr;

// Qt WebEngine 6.4 describes its graphics set-up on the debug and info output of this
// category, and in doing so reads the OpenGL context shared with it even when there is none,
// as here: it would crash. The description is kept off; every other category is left as the
// rules say.
void keepGraphicsDescriptionOff(QLoggingCategory* category) {
  if (passedOn) passedOn(category);
  if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0) {
    category->setEnabled(QtDebugMsg, false);
    category->setEnabled(QtInfoMsg, false);
  }
}

}  // namespace

void drawInSoftware() {
  static bool done = false;
  if (std::exchange(done, true)) return;
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  // The browser still asks X11's OpenGL integration whether it could render in threads, and
  // answering loads GLX, Mesa and LLVM (some 60 ms of the gallery's first show and tens of MiB)
  // for nothing drawn. Nothing of the program draws with OpenGL, so on X11 there is none to
  // ask, unless the user chose one.
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
    qputenv("QT_XCB_GL_INTEGRATION", "none");
  passedOn = QLoggingCategory::installFilter(keepGraphicsDescriptionOff);
}

WebEngineViewer::WebEngineViewer(QWidget* parent) : view_(new QWebEngineView(parent)) {
  auto* page = new SilentPage(view_);
  followPalette(page, view_->palette());
  view_->setPage(page);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
}

QWidget* WebEngineViewer::widget() { return view_; }

void WebEngineViewer::navigate(const QString& localPath) {
  if (proxyProbe_) {
    waitingPath_ = localPath;
    return;
  }
  view_->load(pagesScheme().addressOf(localPath));
}

void WebEngineViewer::useRoute(const ProxyRoute& route) {
  QNetworkProxy::setApplicationProxy(
      route.viaProxy() ? QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromLatin1(route.host),
                                       route.port)
                       : QNetworkProxy(QNetworkProxy::NoProxy));
  // The browser notices a new application proxy only when it next looks up how to reach an
  // address, and the request that notices it fails. A throwaway page asks for a refused
  // loopback port, which never leaves the machine, and the viewer's next page waits for it,
  // so that the gallery's first picture already goes the new way.
  if (proxyProbe_) return;
  // Silent: the refusal would otherwise load the browser's error page, whose scripts write to
  // the console.
  auto* probe = new SilentPage(view_);
  probe->setSilent(true);
  proxyProbe_ = probe;
  QObject::connect(proxyProbe_, &QWebEnginePage::loadFinished, view_, [this] {
    proxyProbe_->deleteLater();
    proxyProbe_ = nullptr;
    if (!waitingPath_.isEmpty()) navigate(std::exchange(waitingPath_, QString()));
  });
  proxyProbe_->load(QUrl(QStringLiteral("http://127.0.0.1:1/")));
}

void WebEngineViewer::setSilent(bool silent) {
  static_cast<SilentPage*>(view_->page())->setSilent(silent);
}

}  // namespace netskim

// The loader calls it through this type.
static_assert(std::is_same_v<decltype(netskim_make_web_viewer), netskim::MakeWebViewer>);

netskim::HtmlViewer* netskim_make_web_viewer(QWidget* parent) {
  // Before the browser is first asked for anything.
  netskim::GeneratedPagesScheme::registerOnce();
  netskim::drawInSoftware();
  return new netskim::WebEngineViewer(parent);
}
