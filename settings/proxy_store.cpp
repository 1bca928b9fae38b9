#include "settings/proxy_store.h"

#include "settings/program_directory.h"
#include "settings/settings_file.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace netskim {
namespace {

constexpr std::string_view kSwitchSection = "ProxySwitch";
constexpr std::string_view kHostSection = "ProxyHost";
constexpr std::string_view kPortSection = "ProxyPort";
constexpr std::string_view kValueKey = "Value";
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";

}  // namespace

ProxyStore::ProxyStore(std::string settingsDirectory)
    : settingsDirectory_(std::move(settingsDirectory)) {}

bool ProxyStore::fileExists() const {
  std::error_code error;
  return std::filesystem::exists(settingsFilePath(settingsDirectory_), error);
}

bool ProxyStore::enabled() const { return readValue(kSwitchSection) == kOn; }
std::string ProxyStore::host() const { return readValue(kHostSection); }
std::string ProxyStore::portText() const { return readValue(kPortSection); }

std::optional<std::string> ProxyStore::write(bool enabled, std::string_view host,
                                             std::string_view portText) const {
  const ProfileValue values[] = {{kSwitchSection, kValueKey, enabled ? kOn : kOff},
                                 {kHostSection, kValueKey, host},
                                 {kPortSection, kValueKey, portText}};
  if (std::optional<SettingsError> error = SettingsFile(filePath()).writeValues(values))
    return std::move(error->description);
  return std::nullopt;
}

std::string ProxyStore::filePath() const { return settingsFilePath(settingsDirectory_); }

std::string ProxyStore::readValue(std::string_view section) const {
  return SettingsFile(settingsFilePath(settingsDirectory_))
      .readValue(section, kValueKey)
      .value.value_or(std::string());
}

}  // namespace netskim
