#include "tools/site-layouts/port_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace netskim::sites {

bool writePortFile(const std::string& path, std::uint16_t port) {
  const std::string written = path + ".writing";
  {
    std::ofstream file(written, std::ios::trunc);
    file << port << '\n';
    file.close();
    if (!file) {
      std::remove(written.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(written, path, error);
  if (error) std::remove(written.c_str());
  return !error;
}

}  // namespace netskim::sites
