#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace netskim {

// A position in a page: characters counted from 0; the page's length is its end.
using PagePosition = std::size_t;

// The most rows a parser takes from one result page, which a real page lists 10 to 30 of; a
// hostile one could list millions, and what lies beyond is left unread.
inline constexpr int kMostRowsPerPage = 1000;

// Walks a result page from one fixed anchor string to the next, the way every parser reads
// its site's layout: exact, case-sensitive forward searches and fields cut between two
// positions. The page text is not copied; it must outlive the reader and its fields.
//
// Out-of-range positions never read outside the text:
// - find() finds nothing from a start at or beyond the end of the text; an empty anchor is
//   found at the start itself while that lies inside the text.
// - field() clamps: both ends are pulled to the end of the text at most, and an end before
//   the start gives the empty text.
class PageReader {
 public:
  explicit PageReader(std::string_view text) : text_(text) {}

  std::string_view text() const { return text_; }
  PagePosition length() const { return text_.size(); }

  // The position of the first occurrence of `anchor` that begins at `from` or later.
  std::optional<PagePosition> find(std::string_view anchor, PagePosition from = 0) const;

  // As find(), but the occurrence must also end at `before` or earlier, so that a search
  // stays inside one stretch of the page (one result) and costs no more than that stretch.
  std::optional<PagePosition> find(std::string_view anchor, PagePosition from,
                                   PagePosition before) const;

  // The text from position `from` up to, but not including, position `to`.
  std::string_view field(PagePosition from, PagePosition to) const;

 private:
  std::string_view text_;
};

// `count` characters before `at`, or the page's start when that lies nearer.
inline PagePosition backFrom(PagePosition at, std::size_t count) {
  return at > count ? at - count : 0;
}

}  // namespace netskim
