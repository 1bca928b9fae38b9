#pragma once

#include "ui/endpoints.h"
#include "ui/html_viewer.h"

#include <QList>
#include <QSslCertificate>

#include <string>

namespace netskim {

class MessageBoxes;
class ProxySettings;
class StatusPanels;
class UrlOpener;

// What the main window lends its tab pages: the seams, the shared status bar, the proxy
// settings (read as they stand when an exchange starts, and followed by the embedded viewer)
// and the program's directory.
struct PageContext {
  MessageBoxes& messages;
  UrlOpener& urls;
  HtmlViewerFactory viewerFactory;
  const Endpoints& endpoints;
  StatusPanels& status;
  ProxySettings& proxy;
  std::string programDirectory;
  // What secure pages are checked against; none: the system's store, which is all the
  // program itself ever trusts.
  QList<QSslCertificate> trustedCertificates = {};
};

}  // namespace netskim
