#include "ui/generated_file.h"

#include <cstdio>
#include <fstream>

namespace netskim {

bool writeGeneratedFile(const std::string& path, std::string_view text) {
  std::remove(path.c_str());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace netskim
