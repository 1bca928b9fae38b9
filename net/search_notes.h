#pragma once
// What the program's gateway tells of a search beside the page it answers with, in header lines
// of its own: the engines that did not answer, the instance's corrections and suggestions, a
// one-line answer, and for each row of the page its snippet, the engines that found it and its
// date. The page itself stays as the site's layout writes it, so the tabs read it as ever.
//
// Each header's value is a list of fields separated by ",", every field percent-encoded UTF-8
// ("Netskim-Row: About%20cats,google%2C%20bing,2024-05-01"). Any server may send such lines, so
// what is read of them is bounded and cleaned as the instance's own texts are: valid UTF-8 (a
// bad sequence as U+FFFD), control characters and line separators as blanks, cut where a
// character begins.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace netskim {

// What a row's tooltip tells.
struct RowNote {
  std::string snippet;    // the result's content
  std::string engines;    // the engines that found it, "google, bing"
  std::string published;  // its date, as the instance words it

  bool empty() const { return snippet.empty() && engines.empty() && published.empty(); }
  friend bool operator==(const RowNote&, const RowNote&) = default;
};

struct SearchNotes {
  static constexpr std::size_t kMaxEngines = 50;
  static constexpr std::size_t kMaxCorrections = 3;
  static constexpr std::size_t kMaxSuggestions = 5;
  static constexpr std::size_t kMaxRows = 64;
  // An engine with its reason, a suggestion, a date.
  static constexpr std::size_t kMaxTextBytes = 300;
  // The answer line and a row's snippet.
  static constexpr std::size_t kMaxLongTextBytes = 1024;
  static constexpr std::size_t kMaxLinkBytes = 2048;

  std::vector<std::string> unansweredEngines;  // "bing (timeout)"
  std::vector<std::string> corrections;
  std::vector<std::string> suggestions;
  std::string answer;      // one line: a direct answer, or an infobox's title and first lines
  std::string answerLink;  // its address, as given: the URL opener's rules decide
  std::vector<RowNote> rows;  // entry i belongs to the page's row i

  friend bool operator==(const SearchNotes&, const SearchNotes&) = default;
};

// The header lines for `notes`, each ending in "\r\n"; none for what is empty. What is written is
// cut to the bounds above.
std::string searchNotesHeaders(const SearchNotes& notes);

// The notes a response's header block carries (header names in any letter case); nothing of
// what is missing. Whatever the block holds, no more than the bounds above is kept.
SearchNotes readSearchNotes(std::string_view headerBlock);

// `text` as valid UTF-8 without control characters (C0, DEL, C1, U+2028, U+2029 as blanks),
// blanks at its ends trimmed, cut to `maxBytes` where a character begins.
std::string cleanNoteText(std::string_view text, std::size_t maxBytes);

}  // namespace netskim
