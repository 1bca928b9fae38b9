// What the program reads of a gateway's notes in any header block, and checks what
// net/search_notes.h promises for every block:
// - no more is kept than the bounds: the counts of engines, corrections, suggestions and rows,
//   and the bytes of each text;
// - every text is well-formed UTF-8 without control characters, line separators or blanks at
//   its ends, and a link comes only with an answer;
// - the notes read are a fixed point: written as header lines and read back they are the same,
//   and those lines hold printable ASCII only, so nothing in a text can end a header line.
#include "field_checks.h"
#include "net/search_notes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using netskim::SearchNotes;
using netskim::fuzz::require;
using netskim::fuzz::utf8Characters;

void requireClean(std::string_view text, std::size_t maxBytes) {
  require(text.size() <= maxBytes);
  require(utf8Characters(text) != std::string_view::npos);
  require(text.empty() || (text.front() != ' ' && text.back() != ' '));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    require(c >= 0x20 && c != 0x7F);
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      require(next < 0x80 || next > 0x9F);  // no C1 control
    }
    require(text.substr(i, 3) != "\xE2\x80\xA8" && text.substr(i, 3) != "\xE2\x80\xA9");
  }
}

void requireList(const std::vector<std::string>& list, std::size_t most) {
  require(list.size() <= most);
  for (const std::string& entry : list) {
    require(!entry.empty());
    requireClean(entry, SearchNotes::kMaxTextBytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  const SearchNotes notes = netskim::readSearchNotes(block);
  requireList(notes.unansweredEngines, SearchNotes::kMaxEngines);
  requireList(notes.corrections, SearchNotes::kMaxCorrections);
  requireList(notes.suggestions, SearchNotes::kMaxSuggestions);
  requireClean(notes.answer, SearchNotes::kMaxLongTextBytes);
  requireClean(notes.answerLink, SearchNotes::kMaxLinkBytes);
  require(notes.answerLink.empty() || !notes.answer.empty());
  require(notes.rows.size() <= SearchNotes::kMaxRows);
  for (const netskim::RowNote& row : notes.rows) {
    requireClean(row.snippet, SearchNotes::kMaxLongTextBytes);
    requireClean(row.engines, SearchNotes::kMaxTextBytes);
    requireClean(row.published, SearchNotes::kMaxTextBytes);
  }

  const std::string lines = netskim::searchNotesHeaders(notes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto c = static_cast<unsigned char>(lines[i]);
    if (c == '\r') require(i + 1 < lines.size() && lines[i + 1] == '\n');
    else if (c == '\n') require(i > 0 && lines[i - 1] == '\r');
    else require(c >= 0x20 && c < 0x7F);
  }
  require(netskim::readSearchNotes("HTTP/1.1 200 OK\r\n" + lines) == notes);
  return 0;
}
