#pragma once

#include "settings/live_search_options.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netskim {

// The address of the metasearch instance that live search asks, as the settings file keeps
// it: the section "LiveSearch" with the key "Value", beside the proxy's three; every other line
// of the file is kept as it is. An empty value, or none, means live search is off. Several
// instances are kept in the one value, their addresses (which hold no blank) between blanks.
// The search options have keys of their own in the section: "Language" (a language code),
// "TimeRange" (day, week, month, year) and "SafeSearch" (off, moderate, strict), each empty or
// absent at its default.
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
    // The options; one that cannot be read back is at its default, and told in `unreadable`.
    LiveSearchOptions options;
    // Each option that could not be read back: its key and the value as stored.
    std::vector<std::pair<std::string, std::string>> unreadable;
  };

  explicit LiveSearchStore(std::string settingsDirectory);

  Stored stored() const;
  // Writes `instance` (an empty one turns live search off). Nothing when written; otherwise
  // why not, for the user.
  std::optional<std::string> write(std::string_view instance) const;
  // Writes the options, all three in one replacement of the file. Nothing when written;
  // otherwise why not.
  std::optional<std::string> writeOptions(const LiveSearchOptions& options) const;
  std::string filePath() const;

 private:
  std::string settingsDirectory_;
};

}  // namespace netskim
