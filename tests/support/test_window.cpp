#include "test_window.h"

#include "app/tab_strip.h"
#include "app/web_viewer_module.h"
#include "search/images/image_search_page.h"
#include "tls_server.h"

#include <QTest>

#include <algorithm>

namespace netskim::test {

TestWindow::TestWindow(bool realViewer) : realViewer_(realViewer) {
  pointAtLoopback(endpoints, server.port());
  window = std::make_unique<MainWindow>(services(), tabs_);
}

TestWindow::TestWindow(TabList tabs) : tabs_(std::move(tabs)) {
  pointAtLoopback(endpoints, server.port());
  window = std::make_unique<MainWindow>(services(), tabs_);
}

void TestWindow::restart() {
  window.reset();
  window = std::make_unique<MainWindow>(services(), tabs_);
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
  Services seams{messages,
                 opener ? *opener : urls,
                 counted,
                 endpoints,
                 directory.path().toStdString(),
                 directory.path().toStdString(),
                 helpPageLocations};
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

std::vector<KeywordSearchPage*> TestWindow::keywordTabs() const {
  std::vector<KeywordSearchPage*> tabs;
  for (SearchPage* each : window->pages())
    if (auto* tab = dynamic_cast<KeywordSearchPage*>(each)) tabs.push_back(tab);
  return tabs;
}

FakeHtmlViewer* TestWindow::viewer() const {
  return dynamic_cast<FakeHtmlViewer*>(page<ImageSearchPage>().gallery()->viewer());
}

int TestWindow::tabOf(const SearchPage& page) const {
  const auto& pages = window->pages();
  const auto found = std::find(pages.begin(), pages.end(), &page);
  if (found == pages.end()) qFatal("the page is none of the window's");
  return static_cast<int>(found - pages.begin());
}

bool TestWindow::showTab(const SearchPage& page) {
  window->show();
  const bool exposed = QTest::qWaitForWindowExposed(window.get());
  window->tabStrip->tabs()->setCurrentIndex(tabOf(page));
  return exposed;
}

void TestWindow::showImageTab() {
  window->show();
  window->tabStrip->tabs()->setCurrentIndex(tabOf(page<ImageSearchPage>()));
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
