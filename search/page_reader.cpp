#include "search/page_reader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace netskim {
namespace {

// Where `anchor` (two characters or more) first begins in `text`, or nullptr. Sixteen
// positions at a time are held against the anchor's first and last characters, and only a
// position where both match is compared in full: a page's tags share their first character
// with most anchors, and rarely their last at the same distance too. Where they often do,
// the rest of the text goes to glibc's memmem, as it does where there is no SSE2: memmem
// shifts at most the anchor's length at a time, a few characters for most anchors.
const char* firstOccurrence(std::string_view text, std::string_view anchor) {
  const std::size_t last = anchor.size() - 1;
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(anchor.front());
  const __m128i final = _mm_set1_epi8(anchor.back());
  // Positions that matched at both ends but not in full, allowed one per 32 characters read.
  std::size_t misses = 0;
  for (; at + last + 16 <= text.size() && misses <= 16 + at / 32; at += 16) {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i ends =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + last));
    unsigned both = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, final))));
    while (both != 0) {
      const char* candidate = text.data() + at + static_cast<unsigned>(__builtin_ctz(both));
      if (candidate[1] == anchor[1] &&
          std::memcmp(candidate + 1, anchor.data() + 1, last - 1) == 0)
        return candidate;
      ++misses;
      both &= both - 1;
    }
  }
#endif
  const void* hit = memmem(text.data() + at, text.size() - at, anchor.data(), anchor.size());
  return static_cast<const char*>(hit);
}

// Longer anchors go to memmem alone, which skips up to their length at a time.
constexpr std::size_t kShortAnchor = 12;

}  // namespace

std::optional<PagePosition> PageReader::find(std::string_view anchor, PagePosition from) const {
  return find(anchor, from, length());
}

std::optional<PagePosition> PageReader::find(std::string_view anchor, PagePosition from,
                                             PagePosition before) const {
  before = std::min(before, length());
  if (from >= length() || before <= from) return std::nullopt;
  const std::string_view stretch = text_.substr(from, before - from);
  if (anchor.empty()) return from;
  // A find would stop at every character that could begin the anchor ("<", "s", ...), which
  // the pages hold every few characters.
  const void* hit = anchor.size() == 1 ? std::memchr(stretch.data(), anchor[0], stretch.size())
                    : anchor.size() <= kShortAnchor
                        ? firstOccurrence(stretch, anchor)
                        : memmem(stretch.data(), stretch.size(), anchor.data(), anchor.size());
  if (!hit) return std::nullopt;
  return from + static_cast<PagePosition>(static_cast<const char*>(hit) - stretch.data());
}

std::string_view PageReader::field(PagePosition from, PagePosition to) const {
  from = std::min(from, length());
  to = std::clamp(to, from, length());
  return text_.substr(from, to - from);
}

}  // namespace netskim
