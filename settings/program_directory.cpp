#include "settings/program_directory.h"

namespace netskim {

std::string joinProgramPath(std::string_view directory, std::string_view fileName) {
  std::string path(directory);
  if (!directory.empty() && directory.back() != '/') path += '/';
  path += fileName;
  return path;
}

std::string settingsFilePath(std::string_view settingsDirectory) {
  return joinProgramPath(settingsDirectory, "Netskim.ini");
}

}  // namespace netskim
