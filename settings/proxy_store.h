#pragma once

#include <string>
#include <string_view>

namespace netskim {

// The proxy settings as the settings file keeps them: the sections "ProxySwitch",
// "ProxyHost" and "ProxyPort", each with the single key "Value". Every read and write goes
// through a fresh CIni on the settings file of the settings directory, its path built anew.
class ProxyStore {
 public:
  explicit ProxyStore(std::string settingsDirectory);

  bool fileExists() const;
  // A value that cannot be read (no file, no key, an empty value) is the empty text.
  std::string switchValue() const;
  std::string host() const;
  std::string portText() const;

  // Writes the switch, the host and the port in this order, each as given. A write that fails
  // is not reported: the user is never told.
  void write(std::string_view switchValue, std::string_view host,
             std::string_view portText) const;

 private:
  std::string readValue(std::string_view section) const;
  void writeValue(std::string_view section, std::string_view value) const;

  std::string settingsDirectory_;
};

}  // namespace netskim
