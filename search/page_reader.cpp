#include "search/page_reader.h"

#include <algorithm>

namespace netskim {

PagePosition PageReader::find(std::string_view anchor, PagePosition from) const {
  return find(anchor, from, length() + 1);
}

PagePosition PageReader::find(std::string_view anchor, PagePosition from,
                              PagePosition before) const {
  from = std::max<PagePosition>(from, 1);
  before = std::min(before, length() + 1);
  if (from > length() || before <= from) return 0;
  const std::string_view stretch =
      text_.substr(static_cast<size_t>(from - 1), static_cast<size_t>(before - from));
  const size_t at = stretch.find(anchor);
  if (at == std::string_view::npos) return 0;
  return from + static_cast<PagePosition>(at);
}

std::string_view PageReader::field(PagePosition from, PagePosition to) const {
  const PagePosition end = length() + 1;
  from = std::clamp<PagePosition>(from, 1, end);
  to = std::clamp<PagePosition>(to, from, end);
  return text_.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from));
}

}  // namespace netskim
