#pragma once

#include "test_window.h"

namespace netskim::test {

// The real main window, as TestWindow gives it, with one of its tab pages at hand.
template <typename Page>
struct WindowPageFixture : TestWindow {
  WindowPageFixture() : page(&TestWindow::page<Page>()) {}

  // Starts the window again (taking changed endpoints) and finds its page anew.
  void restart() {
    TestWindow::restart();
    page = &TestWindow::page<Page>();
  }

  Page* page;
};

}  // namespace netskim::test
