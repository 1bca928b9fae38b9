#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netskim {

// What live search asks of every search besides its words, as the user chose it. Each is sent
// to the instance only when it is not at its default.
struct LiveSearchOptions {
  enum class TimeRange { Any, Day, Week, Month, Year };
  enum class SafeSearch { InstanceDefault, Off, Moderate, Strict };

  std::string language;  // "de", "en-US"; empty: the instance's default
  TimeRange timeRange = TimeRange::Any;
  SafeSearch safeSearch = SafeSearch::InstanceDefault;
  bool operator==(const LiveSearchOptions&) const = default;
};

// A language as an instance takes it: two or three letters, then parts of two to eight letters
// or digits after "-" ("de", "en-US", "zh-Hant-TW"), at most 35 characters.
bool isLanguageCode(std::string_view text);

// The words the settings file keeps ("", "day", "week", "month", "year"; "", "off",
// "moderate", "strict"), which are the instance's own for the time range; nothing for a word
// that is none of them.
std::string_view timeRangeWord(LiveSearchOptions::TimeRange range);
std::optional<LiveSearchOptions::TimeRange> timeRangeOf(std::string_view word);
std::string_view safeSearchWord(LiveSearchOptions::SafeSearch level);
std::optional<LiveSearchOptions::SafeSearch> safeSearchOf(std::string_view word);

}  // namespace netskim
