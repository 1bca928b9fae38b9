/*
 * Checks how readCommandLine() turns the arguments into one of four results: a search to start, an
 * error, help or the version. The result is a variant, so each test first asks which kind it holds
 * and then reads its fields. The tab names are passed in, and both the error messages and the
 * usage text list them.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

// The order counts: the messages and the usage text are expected to name the tabs in this
// sequence.
const std::vector<std::string> kTabs = {"web", "page", "images", "downloads", "files"};

struct Started {
  std::vector<std::string> arguments;
  std::string tab;
  std::vector<std::string> words;
  bool log;
};

TEST(CommandLine, ReadsTheTabTheAddressAndTheWords) {
  // An option may stand between words and takes its value from the next argument or after "=".
  // After "--" everything is a word, even "--tab", and a lone "-" is a word as well.
  const Started cases[] = {
      {{}, "", {}, false},
      {{"rust", "async"}, "", {"rust", "async"}, false},
      {{"two words", "three"}, "", {"two words", "three"}, false},
      {{"--tab", "images", "red", "fox"}, "images", {"red", "fox"}, false},
      {{"red", "--tab=downloads", "fox"}, "downloads", {"red", "fox"}, false},
      {{"--tab", "files"}, "files", {}, false},
      {{"--tab", "page", "http://example.com/", "news"}, "page", {"http://example.com/", "news"},
       false},
      {{"--log", "--", "--tab", "-x"}, "", {"--tab", "-x"}, true},
      {{"-", "日本語"}, "", {"-", "日本語"}, false},
  };
  for (const Started& c : cases) {
    const CommandLine line = readCommandLine(c.arguments, kTabs);
    const auto* start = std::get_if<StartSearch>(&line);
    // ASSERT leaves the test here, because the lines below read through the pointer, which is null
    // for any other kind of result.
    ASSERT_NE(start, nullptr) << c.tab;
    EXPECT_EQ(start->tab, c.tab);
    EXPECT_EQ(start->words, c.words);
    EXPECT_EQ(start->log, c.log);
  }
}

TEST(CommandLine, TellsWhatItCannotRead) {
  // A missing name and an empty one differ: "--tab" at the end has no value, while "--tab=" gives
  // the empty name, which is not a known tab.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"words", "-q"}, "unknown option '-q'"},
      {{"--tab"}, "--tab needs a tab's name"},
      {{"--tab", "music", "x"}, "unknown tab 'music' (web, page, images, downloads or files)"},
      {{"--tab="}, "unknown tab '' (web, page, images, downloads or files)"},
  };
  for (const auto& [arguments, message] : cases) {
    const CommandLine line = readCommandLine(arguments, kTabs);
    const auto* error = std::get_if<CommandLineError>(&line);
    ASSERT_NE(error, nullptr) << message;
    EXPECT_EQ(error->message, message);
  }
}

TEST(CommandLine, HelpNamesTheTabs) {
  EXPECT_NE(usageText(kTabs).find("TAB is web, page, images, downloads or files"),
            std::string::npos);
}

TEST(CommandLine, HelpAndVersionEndTheReading) {
  // "--bad" would be an error on its own, but the reading has already stopped at "--help".
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(readCommandLine({"a", "--help", "--bad"}, kTabs)));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(readCommandLine({"-h"}, kTabs)));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(readCommandLine({"--version"}, kTabs)));
  // After "--" they are words.
  EXPECT_TRUE(std::holds_alternative<StartSearch>(readCommandLine({"--", "--help"}, kTabs)));
}

// Before Qt has taken its own options, one-dash ones are passed over, and only what is told
// before the window system is reached (help, version, a wrong option) counts.
TEST(CommandLine, PassesOverQtsOptionsWhileTheyAreLeft) {
  EXPECT_TRUE(std::holds_alternative<StartSearch>(
      readCommandLine({"-style", "fusion", "-reverse", "--tab", "files"}, kTabs, QtOptions::Left)));
  // "-h" starts with one dash too, yet it must not be passed over as one of Qt's options.
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(readCommandLine({"-reverse", "-h"}, kTabs,
                                                               QtOptions::Left)));
  // Options with two dashes are still checked at this stage, so a wrong one is reported even while
  // Qt's own are let through.
  EXPECT_TRUE(std::holds_alternative<CommandLineError>(
      readCommandLine({"-style", "fusion", "--bogus"}, kTabs, QtOptions::Left)));
  // What Qt did not take is an unknown option.
  EXPECT_TRUE(std::holds_alternative<CommandLineError>(readCommandLine({"-reverse"}, kTabs)));
}

}  // namespace
}  // namespace netskim
