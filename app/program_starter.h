#pragma once

#include <string>

namespace netskim {

// The file system and program start that the About box needs for the system information
// tool. Paths are 8-bit text, one byte per character.
bool fileExistsOnDisk(const std::string& path);
// Starts the program by its path with no arguments and does not wait for it; never through a
// shell. False when it could not be started.
bool startProgramDetached(const std::string& path);

}  // namespace netskim
