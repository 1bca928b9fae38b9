#pragma once

#include "search/keyword_search_page.h"

#include <string>

namespace netskim::test {

// The page limit a keyword tab keeps, as the found count gave it, in decimal; empty before
// one.
inline std::string pageLimitText(const KeywordSearchPage& page) {
  return page.pageLimit() ? std::to_string(page.pageLimit()->pages) : std::string();
}

}  // namespace netskim::test
