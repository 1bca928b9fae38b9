#pragma once

#include <string>
#include <string_view>

namespace netskim {

// The settings file and the generated pages live in the program's directory. A file name is
// appended with one "/" between them; a directory that already ends in "/" (the root) gets none.
// An empty directory gives the bare name, so a missing directory never points at the root.
std::string joinProgramPath(std::string_view directory, std::string_view fileName);

// The settings file in the program's directory: "Netskim.ini".
std::string settingsFilePath(std::string_view programDirectory);

}  // namespace netskim
