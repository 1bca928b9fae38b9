#pragma once

#include "app/main_window.h"
#include "fakes.h"
#include "loopback_server.h"
#include "search/search_page.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace netskim::test {

// The real main window with fakes at its seams, a program directory of its own and every
// site host pointed at a loopback server.
struct TestWindow {
  explicit TestWindow(bool realViewer = false);

  // Closes the window and starts it again in the same program directory, as a new start of
  // the program would.
  void restart();

  // The window's tab page of the given class.
  template <typename Page>
  Page& page() const {
    for (SearchPage* each : window->pages())
      if (auto* found = dynamic_cast<Page*>(each)) return *found;
    qFatal("the window has no such page");
  }
  FakeHtmlViewer* viewer() const;
  // Points the proxy at the loopback server, as the settings file would.
  void useProxy();

  FakeMessageBoxes messages;
  FakeUrlOpener urls;
  QTemporaryDir directory;
  LoopbackServer server;
  // Every site host is the loopback server; a restart() takes changes made here.
  Endpoints endpoints;
  // The About box's system information tool: the registry it looks in, the files that exist,
  // every path it asked about and every program it started.
  std::shared_ptr<FakeRegistry> registry = std::make_shared<FakeRegistry>();
  QStringList existingFiles;
  QStringList fileTests;
  QStringList startedPrograms;
  bool programsStart = true;
  std::unique_ptr<MainWindow> window;

 private:
  Services services();
  bool realViewer_;
};

}  // namespace netskim::test
