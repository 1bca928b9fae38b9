#pragma once

#include <string>
#include <string_view>

namespace netskim {

// The keywords as they go into a search query: blanks (the space character only) dropped at
// both ends, every other blank turned into "+". Nothing else is encoded, so "&", "%", tabs
// and 8-bit characters go into the query as typed.
std::string keywordText(std::string_view keywordBox);

}  // namespace netskim
