#pragma once

#include "app/registry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace netskim {

// Reads the value valueName of the key keyName under root (the form's GetKeyValue). A string
// value becomes text as stored (without its terminating NUL), a 32-bit number its decimal
// text; a value of another type leaves text as passed. A missing key or value, or an empty
// one, sets text empty and gives false.
bool readRegistryValue(Registry& registry, std::uint32_t root, std::string_view keyName,
                       std::string_view valueName, std::string& text);

// The path of the system information tool, as the registry names it; empty when there is
// none. fileExists is asked only about a path built from the tool's directory, never about a
// path the registry gives in full.
std::optional<std::string> findSystemInfoTool(
    Registry& registry, const std::function<bool(const std::string&)>& fileExists);

}  // namespace netskim
