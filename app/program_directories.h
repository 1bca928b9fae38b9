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
};

// Both are the program's own directory while a file can be made there (a program run from its
// build tree or from a folder of its own, as the demo is). An installed program, whose
// directory is the system's, keeps its settings in the user's configuration directory and its
// pages in the user's cache directory (Qt's AppConfigLocation and CacheLocation, named after
// the application), which are made when missing. Decided once, at start.
ProgramDirectories chooseProgramDirectories(const QString& programDirectory);

// Whether a file can be made in the directory, found out by making one and removing it: the
// permission bits say yes to root everywhere, and a read-only mount says no to everyone.
bool canMakeFilesIn(const QString& directory);

}  // namespace netskim
