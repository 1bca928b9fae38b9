#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netskim {

// The path and query of an image search request, 10 images to a result page. `keywordBox` is
// the text of the keyword box as typed; its keyword text is built here.
//
// While no page limit is stored (`Text8` empty: none) the request is the first-page form, without
// "start=". After that every request, page 1 included, is the page-change form for the page
// the slider points at: "start=" (page - 1) * 10, and, on a direct connection only,
// "svnum=10&" after "num=10&" and "&sa=N" at the end. Pages below 1 are asked for as page 1.
std::string imageSearchQuery(std::optional<int> pageLimit, int sliderValue,
                             std::string_view keywordBox, bool viaProxy);

}  // namespace netskim
