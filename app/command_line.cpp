#include "app/command_line.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace netskim {

const char kUsage[] =
    "Usage: netskim [--tab TAB] [--log] [WORDS...]\n"
    "Searches the internet from one window; with WORDS, it opens searching them.\n"
    "\n"
    "  --tab web|images|downloads|files  search WORDS on that tab (web when not given)\n"
    "  --tab page ADDRESS [WORDS...]     check the page at ADDRESS for WORDS\n"
    "                                    (without WORDS, the tab only opens in front)\n"
    "  --log      show the embedded browser's own messages on the terminal\n"
    "             (also while NETSKIM_LOG is set)\n"
    "  --help     show this and end\n"
    "  --version  show the version and end\n"
    "  --         what follows are words, even those that start with -\n";

namespace {

constexpr std::array<std::pair<std::string_view, StartTab>, 5> kTabNames{{
    {"web", StartTab::Web},
    {"page", StartTab::Page},
    {"images", StartTab::Images},
    {"downloads", StartTab::Downloads},
    {"files", StartTab::Files},
}};

std::optional<StartTab> tabNamed(std::string_view name) {
  for (const auto& [each, tab] : kTabNames)
    if (each == name) return tab;
  return std::nullopt;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments, QtOptions qtOptions) {
  StartSearch start;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      words.push_back(argument);
      continue;
    }
    if (qtOptions == QtOptions::Left && argument[1] != '-' && argument != "-h") continue;
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      return ShowHelp{};
    } else if (argument == "--version") {
      return ShowVersion{};
    } else if (argument == "--log") {
      start.log = true;
    } else if (argument == "--tab" || argument.starts_with("--tab=")) {
      std::string name;
      if (argument == "--tab") {
        if (i + 1 == arguments.size()) return CommandLineError{"--tab needs a tab's name"};
        name = arguments[++i];
      } else {
        name = argument.substr(6);
      }
      const std::optional<StartTab> tab = tabNamed(name);
      if (!tab)
        return CommandLineError{"unknown tab '" + name +
                                "' (web, page, images, downloads or files)"};
      start.tab = *tab;
    } else {
      return CommandLineError{"unknown option '" + argument + "'"};
    }
  }
  std::size_t first = 0;
  if (start.tab == StartTab::Page && !words.empty()) start.address = words[first++];
  for (std::size_t i = first; i < words.size(); ++i) {
    if (!start.words.empty()) start.words += ' ';
    start.words += words[i];
  }
  return start;
}

}  // namespace netskim
