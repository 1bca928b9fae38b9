#include "search/images/image_query.h"

#include "search/keyword_text.h"

#include <algorithm>
#include <cstdint>

namespace netskim {

std::string imageSearchQuery(std::optional<int> pageLimit, int sliderValue,
                             std::string_view keywordBox, bool viaProxy) {
  const std::string keywords = keywordText(keywordBox);
  if (!pageLimit) return "/images?num=10&hl=en&filter=0&safe=off&q=" + keywords;
  const std::int64_t start = (std::max(sliderValue, 1) - std::int64_t{1}) * 10;
  if (viaProxy)
    return "/images?num=10&hl=en&filter=0&start=" + std::to_string(start) + "&safe=off&q=" +
           keywords;
  return "/images?num=10&svnum=10&hl=en&filter=0&start=" + std::to_string(start) +
         "&safe=off&q=" + keywords + "&sa=N";
}

}  // namespace netskim
