#pragma once

#include "search/count_and_time.h"
#include "search/page_limit.h"
#include "search/page_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netskim {

inline constexpr std::string_view kNoSiteFoundMessage = "No site found for that keyword/s";

// One row of the result list: the page's address and its title without bold tags.
struct WebResultRow {
  std::string address;
  std::string title;

  friend bool operator==(const WebResultRow&, const WebResultRow&) = default;
};

// What one web result page changes on the tab. The rows and the hidden lists replace the
// old ones whole; entry i of each belongs to row i.
struct WebResults {
  // False only for the empty page text, which changes nothing at all.
  bool changed = false;

  std::vector<WebResultRow> rows;        // ListView1; the addresses are List2, the titles List4
  std::vector<PagePosition> linkStarts;  // List1: where each result's link target begins
  std::vector<std::string> rawTitles;    // List3: each title as cut, bold tags included

  std::string foundCount;  // Label3, as the page writes it
  // The results that came so far, when the count is none of the site's estimates but what
  // came and one page more (live search): written after the count as ", <i>N</i> so far".
  std::string cameSoFar;
  std::string searchTime;  // Label5, with " Second/s"
  bool showNoSiteFound = false;

  // Text3 and the slider; nothing: neither is touched.
  std::optional<PageLimit> pageLimit;
};

// Cuts the results, the found count and the search time out of a web result page.
//
// Every "<p><a" starts a result, whose link target begins 11 characters later. A target
// beginning with "http" is the address; any other is a site-relative redirect whose address
// runs from its first "http" to its first "&e=". The title runs from the link's ">" to "</a>".
// The cuts of one result stay inside it (up to the next "<p><a"); a result missing one of its
// anchors there is left out; the rows end at kMostRowsPerPage. The count follows "</b> of about
// <b>" or else "</b> of <b>", up to "</b>"; the time is the next bold text. A page without a count
// shows "0" and "0.0 Second/s" with a page limit of 1; a count that is not a number gives a page
// limit of 1.
WebResults parseWebResults(std::string_view pageText);

}  // namespace netskim
