#include "ui/web_engine_viewer.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace netskim {
namespace {

class SilentPage : public QWebEnginePage {
 public:
  explicit SilentPage(QObject* parent) : QWebEnginePage(parent) {}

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

  // A link with target "_blank" opens in a viewer window of its own.
  QWebEnginePage* createWindow(WebWindowType) override {
    auto* window = new QWebEngineView;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new SilentPage(window);
    page->setSilent(silent_);
    window->setPage(page);
    window->resize(800, 600);
    window->show();
    return page;
  }

 private:
  bool silent_ = false;
};

}  // namespace

WebEngineViewer::WebEngineViewer(QWidget* parent) : view_(new QWebEngineView(parent)) {
  view_->setPage(new SilentPage(view_));
  view_->setContextMenuPolicy(Qt::NoContextMenu);
}

QWidget* WebEngineViewer::widget() { return view_; }

void WebEngineViewer::navigate(const QString& localPath) {
  view_->load(QUrl::fromLocalFile(localPath));
}

void WebEngineViewer::setSilent(bool silent) {
  static_cast<SilentPage*>(view_->page())->setSilent(silent);
}

HtmlViewerFactory WebEngineViewer::factory() {
  return [](QWidget* parent) { return std::make_unique<WebEngineViewer>(parent); };
}

}  // namespace netskim
