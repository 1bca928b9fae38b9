#include "settings/live_search_store.h"

#include "settings/cini.h"
#include "settings/program_directory.h"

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
  CIni ini;
  ini.setFileName(filePath());
  Stored stored;
  // One character more than is kept, so a value that was cut is told from one that fits.
  if (ini.ReadValue(kSection, kValueKey, stored.address, kLongestInstance + 1)) {
    stored.tooLong = stored.address.size() > kLongestInstance;
    if (stored.tooLong) stored.address.resize(kLongestInstance);
  } else if (ini.LastErrorNumber() != 0 && ini.LastErrorNumber() != ENOENT) {
    stored.readError = ini.LastErrorDescription();
  }
  return stored;
}

std::optional<std::string> LiveSearchStore::write(std::string_view instance) const {
  if (instance.size() > kLongestInstance)
    return "The address is longer than the " + std::to_string(kLongestInstance) +
           " characters that live search keeps.";
  CIni ini;
  ini.setFileName(filePath());
  if (ini.WriteValue(kSection, kValueKey, instance)) return std::nullopt;
  return ini.LastErrorDescription();
}

std::string LiveSearchStore::filePath() const { return settingsFilePath(settingsDirectory_); }

}  // namespace netskim
