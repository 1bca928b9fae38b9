#pragma once

#include "search/page_limit.h"
#include "search/page_reader.h"

#include <string>
#include <string_view>

namespace netskim {

// What the count and time labels show before results come, and for a page that gives none.
inline constexpr std::string_view kNoFoundCount = "0";
inline constexpr std::string_view kNoSearchTime = "0.0 Second/s";

// The found count and search time that a search site writes on a result page, and the paging
// they give. The web and image sites write the same count line, so both tabs read it here, in
// the core they share, rather than one tab's folder including the other's.
struct ResultCount {
  std::string foundCount;  // as the page writes it, thousands separators included
  std::string searchTime;  // with " Second/s"
  PageLimit pageLimit;
};

// The count follows "</b> of about <b>", or else "</b> of <b>", up to the next "</b>"; the time
// is the bold text after it, and the page limit comes from the count with `resultsPerPage`
// results to a page. A page without a count shows kNoFoundCount and kNoSearchTime with a page
// limit of 1; a count without a time shows kNoSearchTime.
ResultCount readResultCount(const PageReader& page, int resultsPerPage);

}  // namespace netskim
