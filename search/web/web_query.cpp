#include "search/web/web_query.h"

#include "search/keyword_text.h"

#include <algorithm>
#include <cstdint>

namespace netskim {
namespace {

constexpr std::int64_t kResultsPerPage = 30;

}  // namespace

std::string webFirstPageQuery(std::string_view keywordBox) {
  return "/search?num=30&hl=en&filter=0&safe=off&q=" + keywordText(keywordBox);
}

std::string webPageChangeQuery(int page, std::string_view keywordBox) {
  const std::int64_t start = (std::max(page, 1) - std::int64_t{1}) * kResultsPerPage;
  return "/search?num=30&hl=en&filter=0&start=" + std::to_string(start) + "&safe=off&q=" +
         keywordText(keywordBox);
}

std::string webSearchQuery(std::optional<int> pageLimit, int sliderValue,
                           std::string_view keywordBox) {
  if (!pageLimit) return webFirstPageQuery(keywordBox);
  return webPageChangeQuery(sliderValue, keywordBox);
}

}  // namespace netskim
