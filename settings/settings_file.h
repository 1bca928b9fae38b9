#pragma once

#include "settings/profile_file.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netskim {

// Why a call on the settings file failed: the errno (0 where the system gave none) and its
// description, as the user is told it.
struct SettingsError {
  int number = 0;
  std::string description;

  friend bool operator==(const SettingsError&, const SettingsError&) = default;
};

// One entry of a section: an entry without "=" is all key, with an empty value.
struct SettingsEntry {
  std::string key;
  std::string value;

  friend bool operator==(const SettingsEntry&, const SettingsEntry&) = default;
};

// What a read gives: the value, or none and why.
template <typename Value>
struct SettingsRead {
  std::optional<Value> value;
  SettingsError error;  // set only when there is no value
};

// The settings file at one path: make one for an operation, make the calls, let it go. Every
// call goes to the file afresh; none throws.
class SettingsFile {
 public:
  explicit SettingsFile(std::string path) noexcept : path_(std::move(path)) {}

  const std::string& path() const noexcept { return path_; }

  // No value for an absent key and for an empty value. A value longer than 254 characters
  // comes back cut to its first 254.
  SettingsRead<std::string> readValue(std::string_view section, std::string_view key) const
      noexcept;
  // The same with room for `room` characters: a longer value comes back cut to its first
  // `room`, so asking for one more than a setting may hold tells a value that was cut.
  SettingsRead<std::string> readValue(std::string_view section, std::string_view key,
                                      std::size_t room) const noexcept;
  // Nothing when written; otherwise why not.
  std::optional<SettingsError> writeValue(std::string_view section, std::string_view key,
                                          std::string_view value) const noexcept;
  // Several values written in one replacement of the file: another program that writes at the
  // same moment leaves either all of these or all of its own, never a mix.
  std::optional<SettingsError> writeValues(std::span<const ProfileValue> values) const noexcept;

  // The section's entries in file order; no value when the section held none.
  SettingsRead<std::vector<SettingsEntry>> readSection(std::string_view section) const noexcept;
  // Replaces the section's entries.
  std::optional<SettingsError> writeSection(std::string_view section,
                                            std::span<const SettingsEntry> entries) const
      noexcept;

  // The names of the file's sections in file order; no value when it has none.
  SettingsRead<std::vector<std::string>> sectionNames() const noexcept;

 private:
  std::optional<SettingsError> missingPath() const noexcept;

  std::string path_;
};

}  // namespace netskim
