#pragma once

#include <QString>

#include <string>

namespace netskim {

// Where the program keeps what it writes.
struct ProgramDirectories {
  // The settings file, Netskim.ini.
  std::string settings;
  // The generated pages: the image viewer's blank page and gallery.
  std::string pages;
  // What the program keeps for the user: the search history.
  std::string data;
};

// How an install lays the program out: the name of the directory the program stands in
// ("bin") and, from there, the program's own data directory ("../share/netskim"). Set by the
// build from its install directories.
struct InstallLayout {
  QString programDirectoryName;
  QString dataFromProgram;
};
InstallLayout installLayout();

// Whether the program stands where an install puts it: in a directory of the install's name,
// with the install's data directory for the program beside it.
bool isInstalledProgram(const QString& programDirectory, const InstallLayout& layout);

// An installed program keeps its settings in the user's configuration directory and its pages
// in the user's cache directory (Qt's AppConfigLocation and CacheLocation, named after the
// application: $XDG_CONFIG_HOME/Netskim and $XDG_CACHE_HOME/Netskim), and what it keeps for
// the user in the data directory (AppDataLocation, $XDG_DATA_HOME/Netskim), which are made
// when missing, also when it could write into its own directory (a prefix of the user's own,
// or root's). A program in a folder of its own (its build tree, the demo folder, an unpacked
// folder) keeps all three beside itself, and moves to the user's directories only when no
// file can be made there. Decided once, at start.
ProgramDirectories chooseProgramDirectories(const QString& programDirectory,
                                            const InstallLayout& layout = installLayout());

// Whether a file can be made in the directory, found out by making one and removing it: the
// permission bits say yes to root everywhere, and a read-only mount says no to everyone.
bool canMakeFilesIn(const QString& directory);

}  // namespace netskim
