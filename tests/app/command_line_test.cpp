#include "app/command_line.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

struct Started {
  std::vector<std::string> arguments;
  StartTab tab;
  std::string address;
  std::string words;
  bool log;
};

TEST(CommandLine, ReadsTheTabTheAddressAndTheWords) {
  const Started cases[] = {
      {{}, StartTab::Web, "", "", false},
      {{"rust", "async"}, StartTab::Web, "", "rust async", false},
      {{"two words", "three"}, StartTab::Web, "", "two words three", false},
      {{"--tab", "images", "red", "fox"}, StartTab::Images, "", "red fox", false},
      {{"red", "--tab=downloads", "fox"}, StartTab::Downloads, "", "red fox", false},
      {{"--tab", "files"}, StartTab::Files, "", "", false},
      {{"--tab", "page", "http://example.com/", "news", "today"},
       StartTab::Page, "http://example.com/", "news today", false},
      {{"--tab", "page", "example.com"}, StartTab::Page, "example.com", "", false},
      {{"--log", "--", "--tab", "-x"}, StartTab::Web, "", "--tab -x", true},
      {{"-", "日本語"}, StartTab::Web, "", "- 日本語", false},
  };
  for (const Started& c : cases) {
    const CommandLine line = readCommandLine(c.arguments);
    const auto* start = std::get_if<StartSearch>(&line);
    ASSERT_NE(start, nullptr) << c.words;
    EXPECT_EQ(start->tab, c.tab) << c.words;
    EXPECT_EQ(start->address, c.address);
    EXPECT_EQ(start->words, c.words);
    EXPECT_EQ(start->log, c.log);
  }
}

TEST(CommandLine, TellsWhatItCannotRead) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"words", "-q"}, "unknown option '-q'"},
      {{"--tab"}, "--tab needs a tab's name"},
      {{"--tab", "music", "x"}, "unknown tab 'music' (web, page, images, downloads or files)"},
      {{"--tab="}, "unknown tab '' (web, page, images, downloads or files)"},
  };
  for (const auto& [arguments, message] : cases) {
    const CommandLine line = readCommandLine(arguments);
    const auto* error = std::get_if<CommandLineError>(&line);
    ASSERT_NE(error, nullptr) << message;
    EXPECT_EQ(error->message, message);
  }
}

TEST(CommandLine, HelpAndVersionEndTheReading) {
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(readCommandLine({"a", "--help", "--bad"})));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(readCommandLine({"-h"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(readCommandLine({"--version"})));
  // After "--" they are words.
  EXPECT_TRUE(std::holds_alternative<StartSearch>(readCommandLine({"--", "--help"})));
}

// Before Qt has taken its own options, one-dash ones are passed over, and only what is told
// before the window system is reached (help, version, a wrong option) counts.
TEST(CommandLine, PassesOverQtsOptionsWhileTheyAreLeft) {
  EXPECT_TRUE(std::holds_alternative<StartSearch>(
      readCommandLine({"-style", "fusion", "-reverse", "--tab", "files"}, QtOptions::Left)));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(readCommandLine({"-reverse", "-h"},
                                                               QtOptions::Left)));
  EXPECT_TRUE(std::holds_alternative<CommandLineError>(
      readCommandLine({"-style", "fusion", "--bogus"}, QtOptions::Left)));
  // What Qt did not take is an unknown option.
  EXPECT_TRUE(std::holds_alternative<CommandLineError>(readCommandLine({"-reverse"})));
}

}  // namespace
}  // namespace netskim
