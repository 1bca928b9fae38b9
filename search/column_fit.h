#pragma once

#include <vector>

namespace netskim {

// The widths (pixels) that put every column of a list in sight: a column narrower than its
// minimum (what its header's text needs) widens to it, and when the columns then take more than
// `across`, they give way in proportion to their widths, none below its minimum. Columns that
// already fit keep their widths. Minima that alone take more than `across` are the widths.
std::vector<int> fitColumnWidths(const std::vector<int>& widths, const std::vector<int>& minima,
                                 int across);

}  // namespace netskim
