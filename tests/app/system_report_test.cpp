/*
 * Turns a set of fixed facts into the report's text and checks it, first as a whole, then line by
 * line with single facts changed.
 */
#include "app/system_report.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

// Both Qt versions are equal and liveSearch is empty, which gives the plain Qt line and "off".
// Tests that need other facts change their own copy.
SystemReport aReport() {
  return {.programVersion = "1.0.0",
          .qtVersion = "6.4.2",
          .qtBuildVersion = "6.4.2",
          .platform = "xcb",
          .system = "Debian GNU/Linux 12 (bookworm)",
          .kernel = "linux 6.1.0",
          .architecture = "x86_64",
          .settingsFolder = "/home/ann/.config/Netskim",
          .pagesFolder = "/home/ann/.cache/Netskim",
          .liveSearch = ""};
}

TEST(SystemReport, GivesOneFactALine) {
  EXPECT_EQ(systemReportText(aReport()),
            "Netskim: 1.0.0\n"
            "Qt: 6.4.2\n"
            "Window system: xcb\n"
            "System: Debian GNU/Linux 12 (bookworm)\n"
            "Kernel: linux 6.1.0\n"
            "Architecture: x86_64\n"
            "Settings folder: /home/ann/.config/Netskim\n"
            "Pages folder: /home/ann/.cache/Netskim\n"
            "Live search: off\n");
}

TEST(SystemReport, TellsLiveSearchAQtOtherThanBuiltAndWhatIsUnknown) {
  SystemReport report = aReport();
  report.liveSearch = "https://search.example/";
  report.qtVersion = "6.5.0";
  report.platform = "";
  const std::string text = systemReportText(report);
  // The line breaks on both sides make the whole line count, not just a part of it.
  EXPECT_NE(text.find("\nQt: 6.5.0 (built with 6.4.2)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nWindow system: unknown\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nLive search: on, https://search.example/\n"), std::string::npos) << text;
}

TEST(SystemReport, KeepsAFolderWithControlCharactersOnItsLine) {
  SystemReport report = aReport();
  constexpr char kFolder[] = "/tmp/a\nLive search: on\r\x1b[2J\0b";
  // The length is given because the folder has a NUL inside; sizeof less 1 keeps that one and
  // drops the literal's own.
  report.settingsFolder = std::string(kFolder, sizeof kFolder - 1);
  const std::string text = systemReportText(report);
  // Each control character becomes EF BF BD, the UTF-8 form of U+FFFD. The literal is split before
  // "b" because \xBD would otherwise take the b as another hex digit.
  EXPECT_NE(text.find("Settings folder: /tmp/a\xEF\xBF\xBDLive search: on\xEF\xBF\xBD\xEF\xBF\xBD"
                      "[2J\xEF\xBF\xBD"
                      "b\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nLive search: off\n"), std::string::npos);
  EXPECT_EQ(text.find("\nLive search: on\n"), std::string::npos);
}

}  // namespace
}  // namespace netskim
