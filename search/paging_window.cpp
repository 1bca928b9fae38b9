#include "search/paging_window.h"

#include <algorithm>
#include <cstdint>

namespace netskim {
namespace {

constexpr int kPagesPerMove = 9;

}  // namespace

PagingWindow movePagingWindow(PagingWindow window, std::optional<int> limit) {
  if (window.value != window.maximum) return window;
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
