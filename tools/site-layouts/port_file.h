#pragma once
// The loopback servers (the demo sites, the gateway) tell scripts their port in a file.

#include <cstdint>
#include <string>

namespace netskim::sites {

// Writes "PORT\n" to `path`, whole or not at all (written beside it, then renamed), so that a
// script waiting for the file never reads half a number. False when it cannot be written.
bool writePortFile(const std::string& path, std::uint16_t port);

}  // namespace netskim::sites
