#pragma once

#include <string>
#include <variant>
#include <vector>

namespace netskim {

// netskim [--tab TAB] [--log] [WORDS...]: the window opens with TAB in front (the first tab
// unless told), its page handed WORDS (the page check takes the page's address first).
struct StartSearch {
  std::string tab = {};  // as --tab names it; empty for the first
  std::vector<std::string> words = {};
  bool log = false;  // the browser's own console lines go to stderr
};
struct ShowHelp {};
struct ShowVersion {};
struct CommandLineError {
  std::string message;  // one line, without the program's name
};
using CommandLine = std::variant<StartSearch, ShowHelp, ShowVersion, CommandLineError>;

// Whether the arguments still hold Qt's own options (-style, -platform, ...: one dash), which
// are then passed over. --help, --version and a wrong option are told before the window
// system is reached, so that they work without a display; what Qt leaves is read once more.
enum class QtOptions { Taken, Left };

// Reads the arguments after the program's name. "--" ends the options; an argument after it,
// or one that does not start with "-", is a word. An option may be given as "--tab=images" or
// "--tab images".
// `tabs` are the names --tab takes, in the tabs' order.
CommandLine readCommandLine(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& tabs,
                            QtOptions qtOptions = QtOptions::Taken);

// What --help prints, naming `tabs`.
std::string usageText(const std::vector<std::string>& tabs);

}  // namespace netskim
