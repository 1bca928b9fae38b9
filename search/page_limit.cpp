#include "search/page_limit.h"

#include "search/find_replace.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace netskim {
namespace {

// With this many pages or more the slider's maximum is left alone: the paging window moves on
// by itself.
constexpr int kPagesOfFirstWindow = 9;

// The number the digits write, held at `most` when it is larger; nothing for a text that is
// not all digits.
std::optional<std::int64_t> digitsUpTo(std::string_view text, std::int64_t most) {
  if (text.empty()) return std::nullopt;
  std::int64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = std::min(number * 10 + (c - '0'), most);
  }
  return number;
}

}  // namespace

PageLimit pageLimitFromCount(std::string_view countText, int resultsPerPage) {
  // Counts beyond this many results are as many pages as an int holds.
  const std::int64_t most = std::int64_t{std::numeric_limits<int>::max()} * resultsPerPage;
  const std::optional<std::int64_t> total =
      digitsUpTo(replaceUntilSettled(countText, ",", ""), most);
  if (!total || *total < resultsPerPage) return PageLimit::onePage();

  PageLimit limit;
  limit.pages = static_cast<int>((*total + resultsPerPage - 1) / resultsPerPage);
  limit.enableSlider = limit.pages != 1;
  if (limit.pages < kPagesOfFirstWindow) limit.sliderMaximum = limit.pages;
  return limit;
}

}  // namespace netskim
