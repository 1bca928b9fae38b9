#pragma once

#include "app/program_starter.h"
#include "app/registry.h"
#include "common/endpoints.h"
#include "ui/html_viewer.h"

#include <QList>
#include <QSslCertificate>
#include <QStringList>

#include <functional>
#include <memory>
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
  // Where the settings file (Netskim.ini) is read and written.
  std::string settingsDirectory;
  // Where the generated pages (the image viewer's blank page and gallery) are written.
  std::string pagesDirectory;
  // The help page shipped with the program, where it may stand, in the order looked at; the
  // first that exists is opened while the endpoints name no help address of their own.
  QStringList helpPageLocations = {};
  // The About box's system information tool: where the registry says it is, whether a file
  // exists and how a program is started. Linux has no registry, so the tool is never found.
  std::shared_ptr<Registry> registry = std::make_shared<EmptyRegistry>();
  std::function<bool(const std::string& path)> fileExists = fileExistsOnDisk;
  std::function<bool(const std::string& path)> startProgram = startProgramDetached;
  // Certificates that secure pages are checked against instead of the system's store: for
  // tests only; the program leaves it empty.
  QList<QSslCertificate> trustedCertificates = {};
  // Where the search history is kept (search/search_history_book.h); none: it is not kept.
  std::string dataDirectory = {};
};

}  // namespace netskim
