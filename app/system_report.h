#pragma once

#include <string>

namespace netskim {

// What a bug report needs to know about the program and the desktop it runs on, gathered by the
// About box's "System Info..." where no system information tool is found (always, on Linux).
struct SystemReport {
  std::string programVersion;
  std::string qtVersion;        // the Qt the program runs on
  std::string qtBuildVersion;   // the Qt it was built against
  std::string platform;         // the window system's plug-in: xcb, wayland, ...
  std::string system;           // the distribution's own name for itself
  std::string kernel;           // type and version
  std::string architecture;
  std::string settingsFolder;   // where Netskim.ini is
  std::string pagesFolder;      // where the generated pages are written
  std::string liveSearch;       // the instance asked; empty while live search is off
};

// The report as lines of "What: value", one fact a line, ready to be pasted into a report.
// Control characters in a value (a folder's name may hold any) are shown as U+FFFD so that
// every fact stays on its own line.
std::string systemReportText(const SystemReport& report);

}  // namespace netskim
