#pragma once

#include "search/page_limit.h"

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace netskim {

inline std::ostream& operator<<(std::ostream& out, const PageLimit& limit) {
  out << "{" << limit.pages << ", " << (limit.enableSlider ? "enable" : "leave") << ", ";
  if (limit.sliderMaximum) return out << "maximum " << *limit.sliderMaximum << "}";
  return out << "maximum untouched}";
}

}  // namespace netskim

namespace netskim::cases {

inline constexpr int kMostPages = std::numeric_limits<int>::max();

// A found count as a result page writes it, and the paging it gives.
struct PageLimitCase {
  const char* name;
  std::string count;
  int pages;
  bool enableSlider;
  std::optional<int> sliderMaximum;

  PageLimit expected() const {
    PageLimit limit;
    limit.pages = pages;
    limit.enableSlider = enableSlider;
    limit.sliderMaximum = sliderMaximum;
    return limit;
  }
  friend std::ostream& operator<<(std::ostream& out, const PageLimitCase& c) {
    return out << c.name;
  }
};

// Thirty results to a page, as the web search shows them.
inline const std::vector<PageLimitCase> kThirtyPerPage = {
    {"total_0", "0", 1, false, std::nullopt},
    {"total_29", "29", 1, false, std::nullopt},
    {"total_30", "30", 1, false, 1},
    {"total_31", "31", 2, true, 2},
    {"total_45", "45", 2, true, 2},
    {"total_61", "61", 3, true, 3},
    {"total_240", "240", 8, true, 8},
    {"total_241", "241", 9, true, std::nullopt},
    {"total_270", "270", 9, true, std::nullopt},
    {"total_271", "271", 10, true, std::nullopt},
    {"leading_zeros", "0045", 2, true, 2},
    // Rounding up carries through the digits.
    {"carry", "2971", 100, true, std::nullopt},
    {"carry_inside", "59,971", 2000, true, std::nullopt},
    {"separators", "1,234", 42, true, std::nullopt},
    {"separators_millions", "12,345,678", 411523, true, std::nullopt},
    // As many pages as an int holds, and no more.
    {"most_but_one", "64,424,509,380", kMostPages - 1, true, std::nullopt},
    {"most_rounded_up", "64,424,509,381", kMostPages, true, std::nullopt},
    {"beyond_the_most", "64,424,509,411", kMostPages, true, std::nullopt},
    {"huge", "123,456,789,012,345,678,901,234,567,890", kMostPages, true, std::nullopt},
    // Not a number: a single page.
    {"words", "about 5", 1, false, std::nullopt},
    {"empty", "", 1, false, std::nullopt},
    {"decimal_point", "1.234", 1, false, std::nullopt},
    {"only_separators", ",,", 1, false, std::nullopt},
    {"sign", "-300", 1, false, std::nullopt},
};

}  // namespace netskim::cases
