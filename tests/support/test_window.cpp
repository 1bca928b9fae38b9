#include "test_window.h"

#include "app/web_engine_viewer.h"
#include "search/images/image_search_page.h"

namespace netskim::test {

TestWindow::TestWindow(bool realViewer) : realViewer_(realViewer) {
  endpoints.webSearchHost = "127.0.0.1";
  endpoints.imageSearchHost = "127.0.0.1";
  endpoints.catalogueHost = "127.0.0.1";
  endpoints.fileSearchHost = "127.0.0.1";
  endpoints.directPort = server.port();
  window = std::make_unique<MainWindow>(services());
}

void TestWindow::restart() {
  window.reset();
  window = std::make_unique<MainWindow>(services());
}

Services TestWindow::services() {
  HtmlViewerFactory factory = realViewer_ ? WebEngineViewer::factory() : [](QWidget* parent) {
    return std::unique_ptr<HtmlViewer>(new FakeHtmlViewer(parent));
  };
  Services seams{messages, urls, factory, endpoints, directory.path().toStdString()};
  seams.registry = registry;
  seams.fileExists = [this](const std::string& path) {
    fileTests << QString::fromStdString(path);
    return existingFiles.contains(QString::fromStdString(path));
  };
  seams.startProgram = [this](const std::string& path) {
    if (!programsStart) return false;
    startedPrograms << QString::fromStdString(path);
    return true;
  };
  return seams;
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
