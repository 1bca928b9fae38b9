#pragma once
// What the user asks of every search besides its words: the instance's language, time range
// and safe search, each sent only when set, so that an instance left at its defaults gets the
// search it got before.

#include <QUrl>

#include <optional>
#include <string>

namespace netskim::gateway {

struct SearchOptions {
  std::string language;             // "de", "en-US"; empty: the instance's default
  std::string timeRange;            // "day", "week", "month", "year"; empty: any time
  std::optional<int> safeSearch;    // 0 off, 1 moderate, 2 strict; none: the instance's default
  bool operator==(const SearchOptions&) const = default;
};

// `search` (an instance's search address) with the options that are set added to its query:
// "&language=de&time_range=week&safesearch=2".
QUrl withOptions(const QUrl& search, const SearchOptions& options);

}  // namespace netskim::gateway
