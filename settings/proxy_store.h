#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netskim {

// The proxy settings as the settings file keeps them: the sections "ProxySwitch",
// "ProxyHost" and "ProxyPort", each with the single key "Value". Every read and write goes
// through a fresh SettingsFile on the settings file of the settings directory, its path built anew.
class ProxyStore {
 public:
  explicit ProxyStore(std::string settingsDirectory);

  bool fileExists() const;
  // The switch is on exactly when its value is "on" (blanks around it aside): "ON", "yes" and
  // every other text are off, as is a value that cannot be read.
  bool enabled() const;
  // A value that cannot be read (no file, no key, an empty value) is the empty text.
  std::string host() const;
  std::string portText() const;

  // Writes the switch ("on" or "off"), the host and the port, these two as given, in one
  // replacement of the file, so that two programs saving at once leave the whole setting of
  // one of them. Nothing when written; otherwise why not, for the user.
  std::optional<std::string> write(bool enabled, std::string_view host,
                                   std::string_view portText) const;
  // The settings file's path.
  std::string filePath() const;

 private:
  std::string readValue(std::string_view section) const;

  std::string settingsDirectory_;
};

}  // namespace netskim
