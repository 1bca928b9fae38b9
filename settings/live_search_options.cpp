/*
 * Turns the search options into the words that are stored for them and back, and checks the form
 * of a language code. One table for each option serves both directions, so a word and its value
 * cannot drift apart. Words are compared exactly: "day" is known, "Day" is not.
 */
#include "settings/live_search_options.h"

#include <array>
#include <utility>

namespace netskim {
namespace {

using TimeRange = LiveSearchOptions::TimeRange;
using SafeSearch = LiveSearchOptions::SafeSearch;

// The default is paired with the empty word, so an empty word reads back as the default and not as
// an unknown one.
constexpr std::array<std::pair<TimeRange, std::string_view>, 5> kTimeRanges{{
    {TimeRange::Any, ""},
    {TimeRange::Day, "day"},
    {TimeRange::Week, "week"},
    {TimeRange::Month, "month"},
    {TimeRange::Year, "year"},
}};
constexpr std::array<std::pair<SafeSearch, std::string_view>, 4> kSafeSearches{{
    {SafeSearch::InstanceDefault, ""},
    {SafeSearch::Off, "off"},
    {SafeSearch::Moderate, "moderate"},
    {SafeSearch::Strict, "strict"},
}};

// Only ASCII letters count, whatever the locale.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <typename Value, std::size_t N>
std::string_view wordOf(const std::array<std::pair<Value, std::string_view>, N>& table,
                        Value value) {
  for (const auto& [each, word] : table)
    if (each == value) return word;
  // A value without a row gives the empty word, which reads back as the default. A new enum value
  // therefore needs its row in the table.
  return {};
}

template <typename Value, std::size_t N>
std::optional<Value> valueOf(const std::array<std::pair<Value, std::string_view>, N>& table,
                             std::string_view word) {
  for (const auto& [each, known] : table)
    if (known == word) return each;
  return std::nullopt;
}

}  // namespace

bool isLanguageCode(std::string_view text) {
  if (text.size() > 35) return false;
  std::size_t part = 0;
  std::size_t start = 0;
  // The "<=" lets a "-" at the end yield one more, empty piece: "en-" has size 3 and start reaches
  // 3, so the piece is empty and the code is refused. An empty text is refused in the same way.
  while (start <= text.size()) {
    std::size_t end = text.find('-', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    const bool letters = !piece.empty() && [&] {
      for (const char c : piece)
        if (!isLetter(c)) return false;
      return true;
    }();
    bool alnum = true;
    for (const char c : piece) alnum = alnum && (isLetter(c) || isDigit(c));
    // "en-US" passes as two letters and then two characters; "e-US" fails on its first part and
    // "de-1" on its second, which is too short.
    if (part == 0 ? !(letters && piece.size() >= 2 && piece.size() <= 3)
                  : !(alnum && piece.size() >= 2 && piece.size() <= 8)) {
      return false;
    }
    ++part;
    start = end + 1;
  }
  return part > 0;
}

std::string_view timeRangeWord(TimeRange range) { return wordOf(kTimeRanges, range); }
std::optional<TimeRange> timeRangeOf(std::string_view word) { return valueOf(kTimeRanges, word); }
std::string_view safeSearchWord(SafeSearch level) { return wordOf(kSafeSearches, level); }
std::optional<SafeSearch> safeSearchOf(std::string_view word) {
  return valueOf(kSafeSearches, word);
}

}  // namespace netskim
