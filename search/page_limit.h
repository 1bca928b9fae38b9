#pragma once

#include <optional>
#include <string_view>

namespace netskim {

// What a found count means for a tab's paging: the page limit to store and what becomes of
// the page slider.
struct PageLimit {
  int pages = 1;                     // the number of result pages, at most the largest int
  bool enableSlider = false;         // false: the slider's enabled state is not touched
  std::optional<int> sliderMaximum;  // nothing: the slider's maximum is not touched

  // A single result page, the slider left alone.
  static PageLimit onePage() { return {}; }

  friend bool operator==(const PageLimit&, const PageLimit&) = default;
};

// The page limit for a found count as the page writes it (thousands separators included),
// with `resultsPerPage` results to a result page.
//
// A count below one page's worth, or one that is not all digits once the "," are removed,
// gives 1 and leaves the slider alone. Otherwise the limit is the count divided by
// resultsPerPage, rounded up, and the largest int for a count beyond that; the slider is
// enabled when there is more than one page, and its maximum becomes the limit when that is
// below 9 (with 9 pages or more the window moves on by itself). No count a page can write
// overflows.
PageLimit pageLimitFromCount(std::string_view countText, int resultsPerPage);

}  // namespace netskim
