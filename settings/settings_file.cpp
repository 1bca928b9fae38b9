#include "settings/settings_file.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>

#include "settings/profile_file.h"

namespace netskim {

namespace {

constexpr std::size_t kValueBufferSize = 255;
constexpr std::size_t kListBufferSize = 32767;

// Calls each(i, text) for the NUL-ended texts of a list buffer whose first n characters were
// filled; a text whose NUL lies beyond them ends the walk.
template <typename Each>
void walkNulList(std::span<const char> buffer, std::size_t n, Each each) {
  std::size_t start = 0;
  for (std::size_t i = 0; start < buffer.size(); ++i) {
    const void* found = std::memchr(buffer.data() + start, '\0', buffer.size() - start);
    if (found == nullptr) return;
    const std::size_t nul =
        static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data());
    if (nul >= n) return;
    each(i, std::string_view(buffer.data() + start, nul - start));
    start = nul + 1;
  }
}

bool holdsNul(std::span<const SettingsEntry> entries) {
  for (const SettingsEntry& entry : entries) {
    if (entry.key.find('\0') != std::string::npos) return true;
    if (entry.value.find('\0') != std::string::npos) return true;
  }
  return false;
}

// The error as it is told; without the memory for its description, the number alone.
SettingsError described(int number, std::string_view description) noexcept {
  SettingsError error;
  error.number = number;
  try {
    error.description.assign(description);
  } catch (const std::bad_alloc&) {
  }
  return error;
}

SettingsError systemError(int number) noexcept {
  return described(number, number != 0 ? std::strerror(number) : "An unknown error has occured");
}

template <typename Value>
SettingsRead<Value> failed(SettingsError error) noexcept {
  SettingsRead<Value> read;
  read.error = std::move(error);
  return read;
}

}  // namespace

std::optional<SettingsError> SettingsFile::missingPath() const noexcept {
  if (!path_.empty()) return std::nullopt;
  return described(0, "No filename specified");
}

SettingsRead<std::string> SettingsFile::readValue(std::string_view section,
                                                  std::string_view key) const noexcept {
  return readValue(section, key, kValueBufferSize - 1);
}

SettingsRead<std::string> SettingsFile::readValue(std::string_view section, std::string_view key,
                                                  std::size_t room) const noexcept {
  if (std::optional<SettingsError> error = missingPath())
    return failed<std::string>(std::move(*error));
  try {
    std::vector<char> buffer(room + 1);
    const std::size_t n = readProfileString(section, key, "", buffer, path_);
    const int error = errno;
    if (n == 0) return failed<std::string>(systemError(error));
    SettingsRead<std::string> read;
    read.value.emplace(buffer.data(), strnlen(buffer.data(), buffer.size()));
    return read;
  } catch (const std::bad_alloc&) {
    return failed<std::string>(systemError(ENOMEM));
  } catch (const std::length_error&) {  // room for more than memory can hold
    return failed<std::string>(systemError(ENOMEM));
  }
}

std::optional<SettingsError> SettingsFile::writeValue(std::string_view section,
                                                      std::string_view key,
                                                      std::string_view value) const noexcept {
  if (std::optional<SettingsError> error = missingPath()) return error;
  if (writeProfileString(section, key, value, path_)) return std::nullopt;
  return systemError(errno);
}

std::optional<SettingsError> SettingsFile::writeValues(
    std::span<const ProfileValue> values) const noexcept {
  if (std::optional<SettingsError> error = missingPath()) return error;
  if (writeProfileStrings(values, path_)) return std::nullopt;
  return systemError(errno);
}

SettingsRead<std::vector<SettingsEntry>> SettingsFile::readSection(
    std::string_view section) const noexcept {
  using Entries = std::vector<SettingsEntry>;
  if (std::optional<SettingsError> error = missingPath())
    return failed<Entries>(std::move(*error));
  try {
    std::vector<char> buffer(kListBufferSize);
    const std::size_t n = readProfileSection(section, buffer, path_);
    const int error = errno;
    if (n == 0) return failed<Entries>(systemError(error));
    // One empty entry to begin with: a first entry cut at the buffer's end leaves just it.
    Entries entries(1);
    walkNulList(buffer, n, [&](std::size_t i, std::string_view entry) {
      entries.resize(i + 1);
      const std::size_t equals = entry.find('=');
      entries[i].key = entry.substr(0, equals);
      entries[i].value =
          equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1);
    });
    SettingsRead<Entries> read;
    read.value = std::move(entries);
    return read;
  } catch (const std::bad_alloc&) {
    return failed<Entries>(systemError(ENOMEM));
  }
}

std::optional<SettingsError> SettingsFile::writeSection(
    std::string_view section, std::span<const SettingsEntry> entries) const noexcept {
  if (std::optional<SettingsError> error = missingPath()) return error;
  // A NUL inside a key or value would split its entry in two.
  if (holdsNul(entries)) return systemError(EINVAL);
  bool written = false;
  int error = 0;
  try {
    std::string text;
    for (const SettingsEntry& entry : entries) {
      text += entry.key;
      text += '=';
      text += entry.value;
      text += '\0';
    }
    written = writeProfileSection(section, text, path_);
    error = errno;
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  }
  if (written) return std::nullopt;
  return systemError(error);
}

SettingsRead<std::vector<std::string>> SettingsFile::sectionNames() const noexcept {
  using Names = std::vector<std::string>;
  if (std::optional<SettingsError> error = missingPath())
    return failed<Names>(std::move(*error));
  try {
    std::vector<char> buffer(kListBufferSize);
    const std::size_t n = readProfileSectionNames(buffer, path_);
    const int error = errno;
    if (n == 0) return failed<Names>(systemError(error));
    SettingsRead<Names> read;
    read.value.emplace();
    walkNulList(buffer, n, [&](std::size_t i, std::string_view name) {
      read.value->resize(i + 1);
      (*read.value)[i] = name;
    });
    return read;
  } catch (const std::bad_alloc&) {
    return failed<Names>(systemError(ENOMEM));
  }
}

}  // namespace netskim
