#include "search/downloads/download_query.h"

#include "search/keyword_text.h"

#include <algorithm>

namespace netskim {

std::string downloadSearchQuery(std::optional<int> pageLimit, int sliderValue,
                                std::string_view keywordBox) {
  const int page = !pageLimit ? 1 : std::max(sliderValue, 1);
  return "/3120-20-0-" + std::to_string(page) + "-5.html?qt=" + keywordText(keywordBox) +
         "&ca=20";
}

}  // namespace netskim
