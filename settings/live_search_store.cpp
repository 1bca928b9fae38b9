#include "settings/live_search_store.h"

#include "settings/program_directory.h"
#include "settings/settings_file.h"

#include <cerrno>
#include <utility>

namespace netskim {
namespace {

constexpr std::string_view kSection = "LiveSearch";
constexpr std::string_view kValueKey = "Value";
constexpr std::string_view kLanguageKey = "Language";
constexpr std::string_view kTimeRangeKey = "TimeRange";
constexpr std::string_view kSafeSearchKey = "SafeSearch";
// Longer than any value an option may hold, so that a long one is told, not cut to fit.
constexpr std::size_t kOptionRoom = 64;

// Reads `key`'s option with `parse`; an unreadable one is listed and `into` left as it is.
template <typename Parse, typename Value>
void readOption(const SettingsFile& file, std::string_view key, Parse parse, Value& into,
                LiveSearchStore::Stored& stored) {
  SettingsRead<std::string> read = file.readValue(kSection, key, kOptionRoom);
  if (!read.value || read.value->empty()) return;
  if (const std::optional<Value> value = parse(*read.value)) {
    into = *value;
  } else {
    stored.unreadable.emplace_back(std::string(key), std::move(*read.value));
  }
}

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
  if (!stored.readError.empty()) return stored;
  const SettingsFile file(filePath());
  readOption(file, kLanguageKey,
             [](const std::string& text) {
               return isLanguageCode(text) ? std::optional<std::string>(text) : std::nullopt;
             },
             stored.options.language, stored);
  readOption(file, kTimeRangeKey, [](const std::string& text) { return timeRangeOf(text); },
             stored.options.timeRange, stored);
  readOption(file, kSafeSearchKey, [](const std::string& text) { return safeSearchOf(text); },
             stored.options.safeSearch, stored);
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

std::optional<std::string> LiveSearchStore::writeOptions(const LiveSearchOptions& options) const {
  const ProfileValue values[] = {
      {kSection, kLanguageKey, options.language},
      {kSection, kTimeRangeKey, timeRangeWord(options.timeRange)},
      {kSection, kSafeSearchKey, safeSearchWord(options.safeSearch)},
  };
  if (std::optional<SettingsError> error = SettingsFile(filePath()).writeValues(values))
    return std::move(error->description);
  return std::nullopt;
}

std::string LiveSearchStore::filePath() const { return settingsFilePath(settingsDirectory_); }

}  // namespace netskim
