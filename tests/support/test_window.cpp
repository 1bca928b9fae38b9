#include "test_window.h"

#include "app/web_engine_viewer.h"
#include "search/images/image_search_page.h"

namespace netskim::test {

TestWindow::TestWindow(bool realViewer) {
  Endpoints endpoints;
  endpoints.webSearchHost = "127.0.0.1";
  endpoints.imageSearchHost = "127.0.0.1";
  endpoints.catalogueHost = "127.0.0.1";
  endpoints.fileSearchHost = "127.0.0.1";
  endpoints.directPort = server.port();
  HtmlViewerFactory factory = realViewer ? WebEngineViewer::factory() : [](QWidget* parent) {
    return std::unique_ptr<HtmlViewer>(new FakeHtmlViewer(parent));
  };
  window = std::make_unique<MainWindow>(
      Services{messages, urls, factory, endpoints, directory.path().toStdString()});
}

FakeHtmlViewer* TestWindow::viewer() const {
  return dynamic_cast<FakeHtmlViewer*>(window->IMG->IMGViewer.get());
}

void TestWindow::useProxy() {
  window->ProxySwitch.set("on");
  window->proxyHost = "127.0.0.1";
  window->proxyPort = server.port();
}

}  // namespace netskim::test
