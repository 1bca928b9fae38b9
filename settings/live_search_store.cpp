#include "settings/live_search_store.h"

#include "settings/program_directory.h"
#include "settings/settings_file.h"

#include <cerrno>
#include <utility>

namespace netskim {
namespace {

constexpr std::string_view kSection = "LiveSearch";
constexpr std::string_view kValueKey = "Value";

}  // namespace

LiveSearchStore::LiveSearchStore(std::string settingsDirectory)
    : settingsDirectory_(std::move(settingsDirectory)) {}

LiveSearchStore::Stored LiveSearchStore::stored() const {
  // One character more than is kept, so a value that was cut is told from one that fits.
  SettingsRead<std::string> read =
      SettingsFile(filePath()).readValue(kSection, kValueKey, kLongestInstance + 1);
  Stored stored;
  if (read.value) {
    stored.address = std::move(*read.value);
    stored.tooLong = stored.address.size() > kLongestInstance;
    if (stored.tooLong) stored.address.resize(kLongestInstance);
  } else if (read.error.number != 0 && read.error.number != ENOENT) {
    stored.readError = std::move(read.error.description);
  }
  return stored;
}

std::optional<std::string> LiveSearchStore::write(std::string_view instance) const {
  if (instance.size() > kLongestInstance)
    return "The address is longer than the " + std::to_string(kLongestInstance) +
           " characters that live search keeps.";
  if (std::optional<SettingsError> error =
          SettingsFile(filePath()).writeValue(kSection, kValueKey, instance))
    return std::move(error->description);
  return std::nullopt;
}

std::string LiveSearchStore::filePath() const { return settingsFilePath(settingsDirectory_); }

}  // namespace netskim
