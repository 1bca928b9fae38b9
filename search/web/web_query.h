#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netskim {

// The path and query of a web search request, 30 results to a result page. `keywordBox` is
// the text of the keyword box as typed; its keyword text is built here.

// The first result page of a search: no "start=".
std::string webFirstPageQuery(std::string_view keywordBox);

// Result page `page` after a page change: "start=" (page - 1) * 30, page 1 included. Pages
// below 1 are asked for as page 1.
std::string webPageChangeQuery(int page, std::string_view keywordBox);

// The request the web tab sends when its socket connects: the first page while the page limit
// (`Text3`) is none, else the page the slider points at.
std::string webSearchQuery(std::optional<int> pageLimit, int sliderValue,
                           std::string_view keywordBox);

}  // namespace netskim
