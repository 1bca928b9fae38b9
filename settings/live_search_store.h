#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace netskim {

// The address of the metasearch instance that live search asks, as the settings file keeps
// it: the section "LiveSearch" with the single key "Value", beside the proxy's three; every
// other line of the file is kept as it is. An empty value, or none, means live search is off.
class LiveSearchStore {
 public:
  // The longest address kept, in characters as stored: every address up to it reads back
  // whole, and a longer one is neither written nor used.
  static constexpr std::size_t kLongestInstance = 2000;

  // What the file holds for live search.
  struct Stored {
    // The address; empty when there is none (no file, no key, an empty value). When it is
    // too long, its first kLongestInstance characters.
    std::string address;
    // The stored address is longer than kLongestInstance.
    bool tooLong = false;
    // Why the file could not be read, as the system says it; empty when it was read or
    // does not exist.
    std::string readError;
  };

  explicit LiveSearchStore(std::string settingsDirectory);

  Stored stored() const;
  // Writes `instance` (an empty one turns live search off). Nothing when written; otherwise
  // why not, for the user.
  std::optional<std::string> write(std::string_view instance) const;
  std::string filePath() const;

 private:
  std::string settingsDirectory_;
};

}  // namespace netskim
