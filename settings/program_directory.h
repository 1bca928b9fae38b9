#pragma once

#include <string>
#include <string_view>

namespace netskim {

// The settings file lives in the settings directory and the generated pages in the pages
// directory: both the program's own directory while it can be written, else the user's
// configuration and cache directories, chosen once at start. A file name is appended with one
// "/" between them; a directory that already ends in "/" (the root) gets none.
// An empty directory gives the bare name, so a missing directory never points at the root.
std::string joinProgramPath(std::string_view directory, std::string_view fileName);

// The settings file in the settings directory: "Netskim.ini".
std::string settingsFilePath(std::string_view settingsDirectory);

}  // namespace netskim
