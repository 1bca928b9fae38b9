#include "settings/profile_text.h"

#include <algorithm>

namespace netskim {

namespace {

bool isProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

ProfileLine classify(std::string_view text, std::size_t begin, std::size_t contentEnd,
                     std::size_t end) {
  ProfileLine line;
  line.begin = begin;
  line.contentEnd = contentEnd;
  line.end = end;
  std::string_view content = text.substr(begin, contentEnd - begin);
  content = content.substr(0, content.find('\0'));
  content = trimProfileBlanks(content);
  if (content.empty()) return line;
  if (content.front() == ';') {
    line.kind = ProfileLineKind::Comment;
    return line;
  }
  if (content.front() == '[') {
    const std::size_t close = content.find(']');
    if (close != std::string_view::npos) {
      line.kind = ProfileLineKind::Section;
      line.name = trimProfileBlanks(content.substr(1, close - 1));
      return line;
    }
  }
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) {
    line.kind = ProfileLineKind::Bare;
    line.name = content;
    return line;
  }
  line.kind = ProfileLineKind::Entry;
  line.name = trimProfileBlanks(content.substr(0, equals));
  line.value = trimProfileBlanks(content.substr(equals + 1));
  return line;
}

// Indices [first, last) of the body of the first section with the name; nothing when absent.
struct SectionSpan {
  std::size_t header;
  std::size_t first;
  std::size_t last;
};

std::optional<SectionSpan> findSection(const std::vector<ProfileLine>& lines,
                                       std::string_view section) {
  section = trimProfileBlanks(section);
  if (section.empty()) return std::nullopt;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != ProfileLineKind::Section || !sameName(lines[i].name, section)) continue;
    std::size_t last = i + 1;
    while (last < lines.size() && lines[last].kind != ProfileLineKind::Section) ++last;
    return SectionSpan{i, i + 1, last};
  }
  return std::nullopt;
}

bool isKeyLine(const ProfileLine& line) {
  return line.kind == ProfileLineKind::Entry && !line.name.empty();
}

bool isSectionEntry(const ProfileLine& line) {
  return isKeyLine(line) || line.kind == ProfileLineKind::Bare;
}

// New lines take the break the file already uses; a new file gets "\n".
std::string_view lineBreakOf(std::string_view text) {
  const std::size_t newline = text.find('\n');
  if (newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r') return "\r\n";
  return "\n";
}

// Text inserted at the end of a last line that has no line break needs one first.
void breakIfUnended(std::string& out, std::string_view lineBreak) {
  if (!out.empty() && out.back() != '\n') out += lineBreak;
}

bool holdsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::string_view trimProfileBlanks(std::string_view text) {
  while (!text.empty() && isProfileBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<ProfileLine> parseProfileLines(std::string_view text) {
  std::vector<ProfileLine> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t newline = text.find('\n', begin);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    std::size_t contentEnd = newline == std::string_view::npos ? text.size() : newline;
    if (contentEnd > begin && text[contentEnd - 1] == '\r') --contentEnd;
    lines.push_back(classify(text, begin, contentEnd, end));
    begin = end;
  }
  return lines;
}

std::optional<std::string_view> findProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
  key = trimProfileBlanks(key);
  if (key.empty()) return std::nullopt;
  const std::vector<ProfileLine> lines = parseProfileLines(text);
  const std::optional<SectionSpan> span = findSection(lines, section);
  if (!span) return std::nullopt;
  for (std::size_t i = span->first; i < span->last; ++i) {
    if (isKeyLine(lines[i]) && sameName(lines[i].name, key)) return lines[i].value;
  }
  return std::nullopt;
}

std::vector<std::string> profileSectionEntries(std::string_view text, std::string_view section) {
  std::vector<std::string> entries;
  const std::vector<ProfileLine> lines = parseProfileLines(text);
  const std::optional<SectionSpan> span = findSection(lines, section);
  if (!span) return entries;
  for (std::size_t i = span->first; i < span->last; ++i) {
    const ProfileLine& line = lines[i];
    if (isKeyLine(line)) {
      std::string entry(line.name);
      entry += '=';
      entry += line.value;
      entries.push_back(std::move(entry));
    } else if (line.kind == ProfileLineKind::Bare) {
      entries.emplace_back(line.name);
    }
  }
  return entries;
}

std::vector<std::string_view> profileSectionNames(std::string_view text) {
  std::vector<std::string_view> names;
  for (const ProfileLine& line : parseProfileLines(text)) {
    if (line.kind == ProfileLineKind::Section && !line.name.empty()) names.push_back(line.name);
  }
  return names;
}

bool isWritableSectionName(std::string_view section) {
  return !trimProfileBlanks(section).empty() && !holdsLineBreakOrNul(section) &&
         section.find(']') == std::string_view::npos;
}

bool isWritableKey(std::string_view key) {
  const std::string_view name = trimProfileBlanks(key);
  return !name.empty() && !holdsLineBreakOrNul(key) && key.find('=') == std::string_view::npos &&
         name.front() != '[' && name.front() != ';';
}

bool isWritableValue(std::string_view value) { return !holdsLineBreakOrNul(value); }

std::string withProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
  section = trimProfileBlanks(section);
  key = trimProfileBlanks(key);
  value = trimProfileBlanks(value);
  const std::string_view lineBreak = lineBreakOf(text);
  const std::vector<ProfileLine> lines = parseProfileLines(text);
  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);

  const std::optional<SectionSpan> span = findSection(lines, section);
  if (!span) {
    out = text;
    breakIfUnended(out, lineBreak);
    ((out += '[') += section) += ']';
    out += lineBreak;
    ((out += key) += '=') += value;
    out += lineBreak;
    return out;
  }

  std::size_t after = span->header;  // the line the new key follows
  for (std::size_t i = span->first; i < span->last; ++i) {
    const ProfileLine& line = lines[i];
    if (isKeyLine(line) && sameName(line.name, key)) {
      out.append(text.substr(0, line.begin));
      ((out += line.name) += '=') += value;
      out.append(text.substr(line.contentEnd));
      return out;
    }
    if (isSectionEntry(line)) after = i;
  }
  const std::size_t insertAt = lines[after].end;
  out.append(text.substr(0, insertAt));
  const bool atUnendedLastLine = out.back() != '\n';
  breakIfUnended(out, lineBreak);
  ((out += key) += '=') += value;
  if (!atUnendedLastLine) out += lineBreak;
  out.append(text.substr(insertAt));
  return out;
}

std::string withProfileSection(std::string_view text, std::string_view section,
                               const std::vector<std::pair<std::string_view, std::string_view>>& entries) {
  section = trimProfileBlanks(section);
  const std::string_view lineBreak = lineBreakOf(text);
  const std::vector<ProfileLine> lines = parseProfileLines(text);
  std::string newEntries;
  for (const auto& [key, value] : entries) {
    ((newEntries += trimProfileBlanks(key)) += '=') += trimProfileBlanks(value);
    newEntries += lineBreak;
  }

  std::string out;
  out.reserve(text.size() + section.size() + newEntries.size() + 8);
  const std::optional<SectionSpan> span = findSection(lines, section);
  if (!span) {
    out = text;
    if (entries.empty()) return out;
    breakIfUnended(out, lineBreak);
    ((out += '[') += section) += ']';
    out += lineBreak;
    out += newEntries;
    return out;
  }

  std::size_t insertBefore = span->first;  // the first entry line, or the line after the header
  while (insertBefore < span->last && !isSectionEntry(lines[insertBefore])) ++insertBefore;
  if (insertBefore == span->last) insertBefore = span->first;

  out.append(text.substr(0, lines[span->header].end));
  for (std::size_t i = span->first; i < lines.size(); ++i) {
    if (i == insertBefore && !newEntries.empty()) {
      breakIfUnended(out, lineBreak);
      out += newEntries;
    }
    const bool dropped = i < span->last && isSectionEntry(lines[i]);
    if (!dropped) out.append(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
  }
  if (insertBefore == lines.size() && !newEntries.empty()) {
    breakIfUnended(out, lineBreak);
    out += newEntries;
  }
  return out;
}

}  // namespace netskim
