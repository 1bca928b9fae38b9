#include "test_window.h"

#include "app/tab_strip.h"
#include "app/web_viewer_module.h"
#include "search/images/image_search_page.h"
#include "tls_server.h"

#include <algorithm>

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
  // The real viewer from its module beside the built program, loaded as the program loads it.
  const HtmlViewerFactory make =
      realViewer_
          ? webViewerModuleFactory(webViewerModuleLocations(NETSKIM_BUILT_PROGRAM_DIRECTORY))
          : fakeViewerFactory();
  const HtmlViewerFactory counted = [this, make](QWidget* parent) {
    ++viewersMade;
    return make(parent);
  };
  Services seams{messages, urls, counted, endpoints, directory.path().toStdString(),
                 directory.path().toStdString(), helpPageLocations};
  seams.registry = registry;
  seams.dataDirectory = dataDirectory.value_or(directory.path().toStdString());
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
  return dynamic_cast<FakeHtmlViewer*>(page<ImageSearchPage>().gallery()->viewer());
}

void TestWindow::showImageTab() {
  const auto& pages = window->pages();
  const auto images = std::find(pages.begin(), pages.end(), &page<ImageSearchPage>());
  window->show();
  window->tabStrip->tabs()->setCurrentIndex(static_cast<int>(images - pages.begin()));
  // The viewer is made once the tab's first paint, which says it is loading, is on the screen.
  const LateHtmlViewer& late = *page<ImageSearchPage>().gallery();
  if (!waitUntil([&] { return late.viewer() != nullptr; }, 10000))
    qWarning("the image tab's viewer was not made after its first paint");
}

void TestWindow::useProxy() {
  ProxySettings& proxy = window->proxySettings();
  proxy.enabled = true;
  proxy.host = "127.0.0.1";
  proxy.port = server.port();
}

}  // namespace netskim::test
