#pragma once

#include "app/endpoints.h"
#include "app/html_viewer.h"

#include <string>

namespace netskim {

class MessageBoxes;
class UrlOpener;

// Everything that leaves the process, handed to the main window so tests can replace it.
struct Services {
  MessageBoxes& messages;
  UrlOpener& urls;
  HtmlViewerFactory viewerFactory;
  Endpoints endpoints;
  // Where the settings file and the generated pages live.
  std::string programDirectory;
};

}  // namespace netskim
