#include "test_window.h"

#include "search/images/image_search_page.h"
#include "tls_server.h"
#include "ui/web_engine_viewer.h"

namespace netskim::test {

TestWindow::TestWindow(bool realViewer) : realViewer_(realViewer) {
  pointAtLoopback(endpoints, server.port());
  window = std::make_unique<MainWindow>(services());
}

void TestWindow::restart() {
  window.reset();
  window = std::make_unique<MainWindow>(services());
}

Services TestWindow::services() {
  Services seams{messages, urls, realViewer_ ? WebEngineViewer::factory() : fakeViewerFactory(),
                 endpoints, directory.path().toStdString()};
  seams.registry = registry;
  // Secure pages come from the tests' own TLS servers.
  seams.trustedCertificates = TlsServer::testAuthority();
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
  return dynamic_cast<FakeHtmlViewer*>(page<ImageSearchPage>().IMGViewer.get());
}

void TestWindow::useProxy() {
  ProxySettings& proxy = window->proxySettings();
  proxy.ProxySwitch.set("on");
  proxy.host = "127.0.0.1";
  proxy.port = server.port();
}

}  // namespace netskim::test
