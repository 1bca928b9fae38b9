#include "search/paging_window.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace netskim {
namespace {

constexpr int kPagesPerMove = 9;

// Digits only, saturated at the largest int; nothing for any other text.
std::optional<int> readPageLimit(std::string_view text) {
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t most = std::numeric_limits<int>::max();
  std::int64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = std::min(number * 10 + (c - '0'), most);
  }
  return static_cast<int>(number);
}

}  // namespace

PagingWindow movePagingWindow(PagingWindow window, std::string_view pageLimit) {
  if (window.value != window.maximum) return window;
  const std::optional<int> limit = readPageLimit(pageLimit);
  if (!limit || *limit < 1) return window;

  // In 64 bits, so that a maximum near the top of int cannot overflow.
  const std::int64_t beyond = static_cast<std::int64_t>(window.maximum) + kPagesPerMove;
  if (*limit < beyond) {
    window.maximum = *limit;
    window.minimum = std::min(window.minimum, window.maximum);
    window.value = std::min(window.value, window.maximum);
  } else {
    window.minimum = window.value;
    window.maximum = static_cast<int>(beyond);
  }
  return window;
}

}  // namespace netskim
