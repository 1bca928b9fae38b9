#pragma once

#include <string>
#include <variant>
#include <vector>

namespace netskim {

// The tab a start from outside brings to the front, by the name the command line gives it.
enum class StartTab { Web, Page, Images, Downloads, Files };

// netskim [--tab TAB] [--log] [WORDS...]: the window opens with TAB in front (the web search
// unless told), searching WORDS when there are some; the page check takes the page's address
// first and the words after it.
struct StartSearch {
  StartTab tab = StartTab::Web;
  std::string address = {};  // the page check's only
  std::string words = {};    // the words given, joined by single spaces
  bool log = false;     // the browser's own console lines go to stderr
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
CommandLine readCommandLine(const std::vector<std::string>& arguments,
                            QtOptions qtOptions = QtOptions::Taken);

// What --help prints.
extern const char kUsage[];

}  // namespace netskim
