#pragma once

#include <string>
#include <string_view>

namespace netskim {

// Reads a whole regular file. Returns 0, or the errno that stopped it (ENOENT when the file
// does not exist, EISDIR for a directory, EINVAL for a device or pipe); text is then empty.
int readTextFile(const std::string& path, std::string& text) noexcept;

// Replaces the file's content as one step: the text goes to a new file in the same directory,
// which then takes the old one's name, so a reader sees the old file or the new one, never a
// half-written one. An existing file's permission bits are kept. Returns 0 or the errno.
int replaceTextFile(const std::string& path, std::string_view text) noexcept;

}  // namespace netskim
