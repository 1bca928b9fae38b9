#pragma once
// What the search sites' result pages share: the foot with the brand's note, and the count
// line of the web and image searches.

#include <string>
#include <string_view>

#include "site-layouts/site_brand.h"

namespace netskim::sites {

// The brand's foot note, centred, and the end of the page.
std::string pageFoot(const SiteBrand& brand);

// "Results <b>F</b> - <b>L</b> of about <b>COUNT</b>. Search took <b>T</b> seconds." beside
// the kind of results ("Web", "Images"), in the bar above them; L is the number of the last of
// the `shown` results. With `cameSoFar`, ", <i>N</i> so far" follows the count (a count that
// is what came and one page more).
std::string countLine(std::string_view kind, int firstNumber, std::size_t shown,
                      const std::string& countText, const std::string& timeText,
                      const std::string& cameSoFar = {});

}  // namespace netskim::sites
