#pragma once

#include <string>
#include <string_view>

namespace netskim {

// Writes a file the program generates beside itself: an existing file of that name is
// deleted first, then the text is written byte for byte with nothing added. False when the
// file could not be written (a read-only directory, say); the caller carries on.
bool writeGeneratedFile(const std::string& path, std::string_view text);

}  // namespace netskim
