#pragma once

#include <limits>
#include <optional>

namespace netskim {

// The pages a result slider lets the user reach, and the page it points at.
struct PagingWindow {
  int minimum = 1;
  int maximum = 10;
  int value = 1;

  friend bool operator==(const PagingWindow&, const PagingWindow&) = default;
};

// The window after the slider was moved to window.value, for a search with `pageLimit`
// result pages (the number the parser stored).
//
// When the value has reached the maximum, the window moves on: its maximum becomes the page
// limit if that is below the maximum + 9; otherwise the window runs from the old maximum to
// 9 pages beyond it. A value below the maximum leaves the window as it is.
//
// No page limit, or one below 1, leaves the window as it is (the slider is only enabled once
// the parser has stored a real page limit). The answer is always a window the
// slider can show: a page limit below the value pulls the value down to it, and one below the
// minimum pulls the minimum down too, as a slider does when its maximum is lowered.
PagingWindow movePagingWindow(PagingWindow window, std::optional<int> pageLimit);

// The page limit of a search whose site names none: the window moves on by 9 pages each time
// its end is reached.
inline constexpr int kNoPageLimit = std::numeric_limits<int>::max();

}  // namespace netskim
