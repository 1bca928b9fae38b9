#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netskim {

// The path and query of a catalogue search, 25 programs to a page: page 1 while no page limit
// is stored (`Text13` empty: none), else the page the slider points at (below 1 as 1). `keywordBox`
// is the keyword box as typed; its keyword text is built here.
std::string downloadSearchQuery(std::optional<int> pageLimit, int sliderValue,
                                std::string_view keywordBox);

}  // namespace netskim
