#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace netskim {

class SearchPage;
struct PageContext;

// One tab of the window: what the code, the tests and the docs call it, and how its page is
// made. The page brings its own caption, controls, socket and timer (see SearchPage).
struct TabDescriptor {
  const char* name;    // "web", "page check", ...
  const char* option;  // what the command line's --tab calls it: "web", "page", ...
  std::function<SearchPage*(PageContext& context, QWidget* parent)> makePage;
};

using TabList = std::vector<TabDescriptor>;

// The window's tabs, left to right; a tab's tag is its place here counted from 1.
const TabList& windowTabs();

// What the command line calls the tabs of `tabs`, in their order.
std::vector<std::string> tabOptions(const TabList& tabs);

}  // namespace netskim
