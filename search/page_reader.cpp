#include "search/page_reader.h"

#include <algorithm>
#include <cstring>

namespace netskim {

std::optional<PagePosition> PageReader::find(std::string_view anchor, PagePosition from) const {
  return find(anchor, from, length());
}

std::optional<PagePosition> PageReader::find(std::string_view anchor, PagePosition from,
                                             PagePosition before) const {
  before = std::min(before, length());
  if (from >= length() || before <= from) return std::nullopt;
  const std::string_view stretch = text_.substr(from, before - from);
  if (anchor.empty()) return from;
  // glibc's memmem skips ahead by the anchor's bytes; a find stops at every byte that could
  // begin it ("<", "s", ...), which the pages hold every few characters.
  const void* hit = memmem(stretch.data(), stretch.size(), anchor.data(), anchor.size());
  if (!hit) return std::nullopt;
  return from + static_cast<PagePosition>(static_cast<const char*>(hit) - stretch.data());
}

std::string_view PageReader::field(PagePosition from, PagePosition to) const {
  from = std::min(from, length());
  to = std::clamp(to, from, length());
  return text_.substr(from, to - from);
}

}  // namespace netskim
