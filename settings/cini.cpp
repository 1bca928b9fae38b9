#include "settings/cini.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>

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

bool holdsNul(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    if (text.find('\0') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

void CIni::setDescription(std::string_view description) noexcept {
  try {
    lastErrorDescription_.assign(description);
  } catch (const std::bad_alloc&) {
    lastErrorDescription_.clear();
  }
}

bool CIni::checkFileName() noexcept {
  if (!fileName_.empty()) return true;
  setDescription("No filename specified");
  return false;
}

void CIni::recordError(int error) noexcept {
  lastErrorNumber_ = error;
  if (error != 0) {
    setDescription(std::strerror(error));
  } else {
    setDescription("An unknown error has occured");
  }
}

bool CIni::ReadValue(std::string_view psSection, std::string_view psKey,
                     std::string& psValue) noexcept {
  return ReadValue(psSection, psKey, psValue, kValueBufferSize - 1);
}

bool CIni::ReadValue(std::string_view psSection, std::string_view psKey, std::string& psValue,
                     std::size_t room) noexcept {
  if (!checkFileName()) return false;
  try {
    std::vector<char> buffer(room + 1);
    const std::size_t n = readProfileString(psSection, psKey, "", buffer, fileName_);
    const int error = errno;
    if (n == 0) {
      recordError(error);
      return false;
    }
    psValue.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    return true;
  } catch (const std::bad_alloc&) {
    recordError(ENOMEM);
    return false;
  } catch (const std::length_error&) {  // room for more than memory can hold
    recordError(ENOMEM);
    return false;
  }
}

bool CIni::WriteValue(std::string_view psSection, std::string_view psKey,
                      std::string_view psValue) noexcept {
  if (!checkFileName()) return false;
  const bool written = writeProfileString(psSection, psKey, psValue, fileName_);
  if (!written) recordError(errno);
  return written;
}

bool CIni::WriteValues(std::span<const ProfileValue> psValues) noexcept {
  if (!checkFileName()) return false;
  const bool written = writeProfileStrings(psValues, fileName_);
  if (!written) recordError(errno);
  return written;
}

bool CIni::ReadSection(std::string_view psSection, std::vector<std::string>& psKeys,
                       std::vector<std::string>& psValues) noexcept {
  if (!checkFileName()) return false;
  try {
    std::vector<char> buffer(kListBufferSize);
    const std::size_t n = readProfileSection(psSection, buffer, fileName_);
    const int error = errno;
    if (n == 0) {
      recordError(error);
      return false;
    }
    // Built aside, so that a failure halfway leaves the caller's arrays as they were.
    std::vector<std::string> keys(1);
    std::vector<std::string> values(1);
    walkNulList(buffer, n, [&](std::size_t i, std::string_view entry) {
      keys.resize(i + 1);
      values.resize(i + 1);
      const std::size_t equals = entry.find('=');
      keys[i] = entry.substr(0, equals);
      values[i] = equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1);
    });
    psKeys.swap(keys);
    psValues.swap(values);
    return true;
  } catch (const std::bad_alloc&) {
    recordError(ENOMEM);
    return false;
  }
}

bool CIni::WriteSection(std::string_view psSection, const std::vector<std::string>& psKeys,
                        const std::vector<std::string>& psValues) noexcept {
  if (!checkFileName()) return false;
  if (psKeys.size() != psValues.size()) {
    setDescription("Key array and Value array must be of the same size");
    return false;
  }
  // A NUL inside a key or value would split its entry in two.
  if (holdsNul(psKeys) || holdsNul(psValues)) {
    recordError(EINVAL);
    return false;
  }
  bool written = false;
  int error = 0;
  try {
    std::string entries;
    for (std::size_t i = 0; i < psKeys.size(); ++i) {
      entries += psKeys[i];
      entries += '=';
      entries += psValues[i];
      entries += '\0';
    }
    written = writeProfileSection(psSection, entries, fileName_);
    error = errno;
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  }
  if (!written) recordError(error);
  return written;
}

bool CIni::Enum_SectionNames(std::vector<std::string>& psSectionNames) noexcept {
  if (!checkFileName()) return false;
  try {
    std::vector<char> buffer(kListBufferSize);
    const std::size_t n = readProfileSectionNames(buffer, fileName_);
    const int error = errno;
    if (n == 0) {
      recordError(error);
      return false;
    }
    std::vector<std::string> names;
    walkNulList(buffer, n, [&](std::size_t i, std::string_view name) {
      names.resize(i + 1);
      names[i] = name;
    });
    psSectionNames.swap(names);
    return true;
  } catch (const std::bad_alloc&) {
    recordError(ENOMEM);
    return false;
  }
}

}  // namespace netskim
