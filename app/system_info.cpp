#include "app/system_info.h"

#include <array>

namespace netskim {
namespace {

// Read, write, create, enumerate, notify and link: a key that refuses write access is
// treated as missing.
constexpr std::uint32_t kKeyAccess = 0x2003F;
constexpr std::size_t kValueBufferSize = 1024;

constexpr std::string_view kToolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr std::string_view kToolPathValue = "PATH";
constexpr std::string_view kToolLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr std::string_view kToolLocationValue = "MSINFO";
constexpr std::string_view kToolFileName = "\\MSINFO32.EXE";

enum class KeyRead { Read, Failed, Empty };

std::string decimalOfNumber32(const std::array<char, kValueBufferSize>& buffer) {
  std::uint32_t number = 0;
  for (int i = 3; i >= 0; --i)
    number = number << 8 | static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]);
  return std::to_string(number);
}

KeyRead readKeyValue(Registry& registry, std::uint32_t root, std::string_view keyName,
                     std::string_view valueName, std::string& text) {
  const std::optional<Registry::KeyHandle> key = registry.openKey(root, keyName, kKeyAccess);
  if (!key) {
    text.clear();
    return KeyRead::Failed;
  }
  std::array<char, kValueBufferSize> buffer{};
  const std::optional<Registry::ValueInfo> info = registry.queryValue(*key, valueName, buffer);
  // A size beyond the buffer is a query that did not fit.
  if (!info || info->size > buffer.size()) {
    text.clear();
    registry.closeKey(*key);
    return KeyRead::Failed;
  }
  if (info->size == 0) {
    text.clear();
    registry.closeKey(*key);
    return KeyRead::Empty;
  }
  // A terminating NUL in the last filled byte is not part of the text.
  std::size_t length = info->size;
  if (buffer[length - 1] == '\0') --length;

  if (info->type == kRegistryString)
    text.assign(buffer.data(), length);
  else if (info->type == kRegistryNumber32)
    text = decimalOfNumber32(buffer);
  registry.closeKey(*key);
  return KeyRead::Read;
}

}  // namespace

bool readRegistryValue(Registry& registry, std::uint32_t root, std::string_view keyName,
                       std::string_view valueName, std::string& text) {
  return readKeyValue(registry, root, keyName, valueName, text) == KeyRead::Read;
}

std::optional<std::string> findSystemInfoTool(
    Registry& registry, const std::function<bool(const std::string&)>& fileExists) {
  std::string path;
  switch (readKeyValue(registry, kHkeyLocalMachine, kToolKey, kToolPathValue, path)) {
    case KeyRead::Read:
      // Named in full: used as it stands. An empty path cannot be started.
      if (path.empty()) return std::nullopt;
      return path;
    case KeyRead::Empty:
      // An empty value ends the search like any other failure after the key was found.
      return std::nullopt;
    case KeyRead::Failed:
      break;
  }

  std::string directory;
  if (readKeyValue(registry, kHkeyLocalMachine, kToolLocationKey, kToolLocationValue,
                   directory) != KeyRead::Read)
    return std::nullopt;
  std::string tool = directory + std::string(kToolFileName);
  if (!fileExists(tool)) return std::nullopt;
  return tool;
}

}  // namespace netskim
