#pragma once

#include "ui/endpoints.h"
#include "ui/html_viewer.h"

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
};

}  // namespace netskim
