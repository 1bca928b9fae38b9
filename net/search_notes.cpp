#include "net/search_notes.h"

#include "common/utf8.h"
#include "net/ascii_letters.h"

#include <algorithm>
#include <utility>

namespace netskim {
namespace {

constexpr std::string_view kEnginesHeader = "Netskim-Unanswered-Engines";
constexpr std::string_view kCorrectionsHeader = "Netskim-Corrections";
constexpr std::string_view kSuggestionsHeader = "Netskim-Suggestions";
constexpr std::string_view kAnswerHeader = "Netskim-Answer";
constexpr std::string_view kRowHeader = "Netskim-Row";

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// What a header value carries as it is; every other byte is written %XX.
bool keptAsItIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~ ()/:").find(static_cast<char>(c)) != std::string_view::npos;
}

void appendEncoded(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsItIs(byte)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The field's bytes with their escapes undone, no more than `maxBytes` and a character more.
std::string decoded(std::string_view field, std::size_t maxBytes) {
  std::string bytes;
  for (std::size_t i = 0; i < field.size() && bytes.size() < maxBytes + 4; ++i) {
    if (field[i] == '%' && i + 2 < field.size()) {
      const int high = hexValue(field[i + 1]);
      const int low = hexValue(field[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    bytes += field[i];
  }
  return bytes;
}

// The fields of a header value, cleaned; at most `maxFields`.
std::vector<std::string> fieldsOf(std::string_view value, std::size_t maxFields,
                                  std::size_t maxBytes) {
  std::vector<std::string> fields;
  while (fields.size() < maxFields) {
    const std::size_t comma = value.find(',');
    fields.push_back(cleanNoteText(decoded(value.substr(0, comma), maxBytes), maxBytes));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return fields;
}

// The fields that are not empty.
std::vector<std::string> listOf(std::string_view value, std::size_t maxEntries) {
  std::vector<std::string> entries;
  for (std::string& field : fieldsOf(value, maxEntries * 4, SearchNotes::kMaxTextBytes)) {
    if (entries.size() == maxEntries) break;
    if (!field.empty()) entries.push_back(std::move(field));
  }
  return entries;
}

void appendList(std::string& out, std::string_view name, const std::vector<std::string>& list,
                std::size_t maxEntries) {
  std::string value;
  std::size_t written = 0;
  for (const std::string& entry : list) {
    const std::string text = cleanNoteText(entry, SearchNotes::kMaxTextBytes);
    if (text.empty()) continue;
    if (written++ == maxEntries) break;
    if (!value.empty()) value += ',';
    appendEncoded(value, text);
  }
  if (value.empty()) return;
  out.append(name).append(": ").append(value).append("\r\n");
}

// The character that begins at `at`, when it is one of valid UTF-8; 0 and a length of 0 when not.
char32_t characterAt(std::string_view text, std::size_t at, int& length) {
  const std::string_view rest = text.substr(at);
  const std::size_t found = utf8SequenceLength(rest);
  length = static_cast<int>(found);
  return found == 0 ? 0 : utf8Character(rest, found);
}

bool isBlanked(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string cleanNoteText(std::string_view text, std::size_t maxBytes) {
  std::string clean;
  clean.reserve(std::min(text.size(), maxBytes));
  for (std::size_t at = 0; at < text.size();) {
    int length = 0;
    const char32_t c = characterAt(text, at, length);
    std::string_view piece;
    if (length == 0) {
      piece = kReplacement;
      length = 1;
    } else if (isBlanked(c)) {
      piece = " ";
    } else {
      piece = text.substr(at, static_cast<std::size_t>(length));
    }
    if (clean.size() + piece.size() > maxBytes) break;
    clean += piece;
    at += static_cast<std::size_t>(length);
  }
  const std::size_t first = clean.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  clean.erase(clean.find_last_not_of(' ') + 1);
  clean.erase(0, first);
  return clean;
}

std::string searchNotesHeaders(const SearchNotes& notes) {
  std::string out;
  appendList(out, kEnginesHeader, notes.unansweredEngines, SearchNotes::kMaxEngines);
  appendList(out, kCorrectionsHeader, notes.corrections, SearchNotes::kMaxCorrections);
  appendList(out, kSuggestionsHeader, notes.suggestions, SearchNotes::kMaxSuggestions);
  const std::string answer = cleanNoteText(notes.answer, SearchNotes::kMaxLongTextBytes);
  if (!answer.empty()) {
    out.append(kAnswerHeader).append(": ");
    appendEncoded(out, answer);
    out += ',';
    appendEncoded(out, cleanNoteText(notes.answerLink, SearchNotes::kMaxLinkBytes));
    out += "\r\n";
  }
  for (std::size_t i = 0; i < notes.rows.size() && i < SearchNotes::kMaxRows; ++i) {
    const RowNote& row = notes.rows[i];
    out.append(kRowHeader).append(": ");
    appendEncoded(out, cleanNoteText(row.snippet, SearchNotes::kMaxLongTextBytes));
    out += ',';
    appendEncoded(out, cleanNoteText(row.engines, SearchNotes::kMaxTextBytes));
    out += ',';
    appendEncoded(out, cleanNoteText(row.published, SearchNotes::kMaxTextBytes));
    out += "\r\n";
  }
  return out;
}

SearchNotes readSearchNotes(std::string_view headerBlock) {
  SearchNotes notes;
  bool statusLine = true;
  while (!headerBlock.empty()) {
    const std::size_t end = headerBlock.find('\n');
    std::string_view line = headerBlock.substr(0, end);
    headerBlock.remove_prefix(end == std::string_view::npos ? headerBlock.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::exchange(statusLine, false)) continue;
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    if (sameLetters(name, kEnginesHeader)) {
      if (notes.unansweredEngines.empty())
        notes.unansweredEngines = listOf(value, SearchNotes::kMaxEngines);
    } else if (sameLetters(name, kCorrectionsHeader)) {
      if (notes.corrections.empty())
        notes.corrections = listOf(value, SearchNotes::kMaxCorrections);
    } else if (sameLetters(name, kSuggestionsHeader)) {
      if (notes.suggestions.empty())
        notes.suggestions = listOf(value, SearchNotes::kMaxSuggestions);
    } else if (sameLetters(name, kAnswerHeader)) {
      if (!notes.answer.empty()) continue;
      std::vector<std::string> fields = fieldsOf(value, 2, SearchNotes::kMaxLongTextBytes);
      notes.answer = std::move(fields[0]);
      if (fields.size() > 1 && !notes.answer.empty())
        notes.answerLink = cleanNoteText(fields[1], SearchNotes::kMaxLinkBytes);
    } else if (sameLetters(name, kRowHeader)) {
      if (notes.rows.size() == SearchNotes::kMaxRows) continue;
      std::vector<std::string> fields = fieldsOf(value, 3, SearchNotes::kMaxLongTextBytes);
      fields.resize(3);
      notes.rows.push_back({std::move(fields[0]),
                            cleanNoteText(fields[1], SearchNotes::kMaxTextBytes),
                            cleanNoteText(fields[2], SearchNotes::kMaxTextBytes)});
    }
  }
  return notes;
}

}  // namespace netskim
