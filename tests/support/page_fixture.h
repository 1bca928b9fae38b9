#pragma once

#include "fakes.h"
#include "loopback_server.h"
#include "search/page_context.h"
#include "settings/proxy_settings.h"
#include "settings/site_route.h"
#include "ui/status_panels.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace netskim::test {

// One tab page on its own, as its tests see it: a context of fakes (message boxes, URL opener,
// HTML viewer), a status bar, proxy settings and a program directory of its own, and every site
// host pointed at a loopback server. The page has had its part of start-up.
template <typename Page>
struct PageFixture {
  PageFixture() {
    pointAtLoopback(endpoints, server.port());
    page = std::make_unique<Page>(context, nullptr);
    page->showBlankPageAtStartUp();
    page->setColumnWidthsAtStartUp();
    page->fillChoicesAtStartUp();
  }

  // Points the proxy at the loopback server, as the settings file would.
  void useProxy() {
    proxy.enabled = true;
    proxy.host = "127.0.0.1";
    proxy.port = server.port();
  }

  FakeMessageBoxes messages;
  FakeUrlOpener urls;
  QTemporaryDir directory;
  LoopbackServer server;
  Endpoints endpoints;
  StatusPanels status{nullptr};
  ProxySettings proxy{directory.path().toStdString()};
  SiteRoute sites{proxy};
  PageContext context{messages, urls,  fakeViewerFactory(), endpoints,
                      status,   proxy, sites,               directory.path().toStdString()};
  // Goes first, before the context it holds on to.
  std::unique_ptr<Page> page;
};

}  // namespace netskim::test
