#include "app/command_line.h"

#include <algorithm>

namespace netskim {

namespace {

// "a, b or c"
std::string listed(const std::vector<std::string>& names, const char* last) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? last : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

std::string usageText(const std::vector<std::string>& tabs) {
  return "Usage: netskim [--tab TAB] [--log] [WORDS...]\n"
         "Searches the internet from one window; with WORDS, it opens searching them.\n"
         "\n"
         "  --tab TAB  open with TAB in front and search WORDS there; TAB is " +
         listed(tabs, " or ") +
         "\n"
         "             (the first unless told); the page check (--tab page) takes\n"
         "             ADDRESS first: --tab page ADDRESS [WORDS...]\n"
         "  --log      show the embedded browser's own messages on the terminal\n"
         "             (also while NETSKIM_LOG is set)\n"
         "  --help     show this and end\n"
         "  --version  show the version and end\n"
         "  --         what follows are words, even those that start with -\n";
}

CommandLine readCommandLine(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& tabs, QtOptions qtOptions) {
  StartSearch start;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      start.words.push_back(argument);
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
      if (std::find(tabs.begin(), tabs.end(), name) == tabs.end())
        return CommandLineError{"unknown tab '" + name + "' (" + listed(tabs, " or ") + ")"};
      start.tab = name;
    } else {
      return CommandLineError{"unknown option '" + argument + "'"};
    }
  }
  return start;
}

}  // namespace netskim
