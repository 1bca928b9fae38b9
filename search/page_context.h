#pragma once

#include "common/endpoints.h"
#include "ui/html_viewer.h"

#include <QList>
#include <QSslCertificate>

#include <string>

namespace netskim {

class MessageBoxes;
class ProxySettings;
class SearchHistoryBook;
class SiteRoute;
class StatusPanels;
class UrlOpener;

// What the main window lends its tab pages: the seams, the shared status bar, the proxy
// settings (read as they stand when the page check's exchange starts), the route to the search
// sites (read as it stands when a search starts, and followed by the embedded viewer) and the
// directory of the generated pages.
struct PageContext {
  MessageBoxes& messages;
  UrlOpener& urls;
  HtmlViewerFactory viewerFactory;
  const Endpoints& endpoints;
  StatusPanels& status;
  ProxySettings& proxy;
  SiteRoute& sites;
  // Where the pages the program writes for its viewer go: the program's directory while it
  // can be written, else the user's cache directory.
  std::string pagesDirectory;
  // What secure pages are checked against; none: the system's store, which is all the
  // program itself ever trusts.
  QList<QSslCertificate> trustedCertificates = {};
  // The earlier searches each entry box offers; none: the boxes offer none.
  SearchHistoryBook* history = nullptr;
};

}  // namespace netskim
