#pragma once

#include "app/main_window.h"
#include "fakes.h"
#include "loopback_server.h"
#include "search/keyword_search_page.h"
#include "search/search_page.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace netskim::test {

// The real main window with fakes at its seams, a directory of its own for the settings file
// and the generated pages (as a program in a directory it may write to has) and every site
// host pointed at a loopback server.
struct TestWindow {
  explicit TestWindow(bool realViewer = false);
  // The window with these tabs in the program's own stead.
  explicit TestWindow(TabList tabs);

  // Closes the window and starts it again with the same directory, as a new start of the
  // program would.
  void restart();

  // The window's tab page of the given class.
  template <typename Page>
  Page& page() const {
    for (SearchPage* each : window->pages())
      if (auto* found = dynamic_cast<Page*>(each)) return *found;
    qFatal("the window has no such page");
  }
  // The window's keyword tabs, in tab order.
  std::vector<KeywordSearchPage*> keywordTabs() const;
  // The place of the page's tab in the tab strip.
  int tabOf(const SearchPage& page) const;
  // Shows the window with the page's tab in front, as a user's click on its tab does: true once
  // the window is on the screen.
  [[nodiscard]] bool showTab(const SearchPage& page);
  // Where the page of the given class stands in the tab list, counted from 0.
  template <typename Page>
  int tabOf() const {
    return tabOf(page<Page>());
  }
  // The image tab's fake viewer; none before the tab was first shown.
  FakeHtmlViewer* viewer() const;
  // Shows the window with the image tab in front, as a user's click on its tab does, and
  // waits for the tab's viewer, which is made once the tab has been painted.
  void showImageTab();
  // Points the proxy at the loopback server, as the settings file would.
  void useProxy();

  FakeMessageBoxes messages;
  FakeUrlOpener urls;
  // The opener the window hands addresses to when not the fake (a restart() takes it).
  UrlOpener* opener = nullptr;
  QTemporaryDir directory;
  LoopbackServer server;
  // Every site host is the loopback server; a restart() takes changes made here.
  Endpoints endpoints;
  // Where the shipped help page is looked for; none unless a test lays one out (a restart()
  // takes changes made here).
  QStringList helpPageLocations;
  // Where the search history is kept: the window's directory unless a test names another (a
  // restart() takes changes made here).
  std::optional<std::string> dataDirectory;
  // The About box's system information tool: the registry it looks in, the files that exist,
  // every path it asked about and every program it started.
  std::shared_ptr<FakeRegistry> registry = std::make_shared<FakeRegistry>();
  QStringList existingFiles;
  QStringList fileTests;
  QStringList startedPrograms;
  bool programsStart = true;
  // How many viewers the viewer factory has made.
  int viewersMade = 0;
  std::unique_ptr<MainWindow> window;

 private:
  Services services();
  bool realViewer_ = false;
  TabList tabs_ = windowTabs();
};

}  // namespace netskim::test
