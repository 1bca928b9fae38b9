#pragma once

#include "app/main_window.h"
#include "fakes.h"
#include "loopback_server.h"

#include <QTemporaryDir>

#include <memory>

namespace netskim::test {

// The real main window with fakes at its seams, a program directory of its own and every
// site host pointed at a loopback server.
struct TestWindow {
  explicit TestWindow(bool realViewer = false);

  FakeHtmlViewer* viewer() const;
  // Points the proxy at the loopback server, as the settings file would.
  void useProxy();

  FakeMessageBoxes messages;
  FakeUrlOpener urls;
  QTemporaryDir directory;
  LoopbackServer server;
  std::unique_ptr<MainWindow> window;
};

}  // namespace netskim::test
