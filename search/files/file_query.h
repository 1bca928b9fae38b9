#pragma once

#include <string>
#include <string_view>

namespace netskim {

// The path and query of a file search, 20 entries to a page. `pagingMark` is the tab's
// paging mark (`Text15`): while it is empty the request names no offset, after that it asks
// for the entries from 20 x page - 19 on (1, 21, 41, ...). `fileNameBox` is the file-name box
// as typed; its search text is built here.
std::string fileSearchQuery(std::string_view pagingMark, int sliderValue,
                            std::string_view fileNameBox);

}  // namespace netskim
