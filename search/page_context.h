#pragma once

#include "app/endpoints.h"
#include "settings/proxy_settings.h"

#include <QString>

#include <functional>

namespace netskim {

class MessageBoxes;
class StatusPanels;
class UrlOpener;

// What the main window lends its tab pages: the seams, the shared status bar, the proxy
// settings as they stand when an exchange starts, and the program's directory.
struct PageContext {
  MessageBoxes& messages;
  UrlOpener& urls;
  const Endpoints& endpoints;
  StatusPanels& status;
  std::function<ProxySettings()> proxy;
  std::string programDirectory;
};

}  // namespace netskim
