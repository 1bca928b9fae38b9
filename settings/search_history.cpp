#include "settings/search_history.h"

#include "common/utf8.h"
#include "settings/program_directory.h"
#include "settings/text_file.h"

#include <sys/stat.h>

#include <algorithm>

namespace netskim {
namespace {

constexpr std::string_view kFirstLine = "Netskim search history 1";
constexpr std::string_view kKeepName = "keep";

// Whether the bytes are well-formed UTF-8, so that an entry reads back into the box as it was
// typed.
bool isUtf8(std::string_view text) { return isWellFormedUtf8(text); }

// A box name is an object name: letters, digits and "_", as the file writes it unescaped.
bool isBoxName(std::string_view name) {
  if (name.empty() || name.size() > SearchHistory::kLongestBoxName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_';
  });
}

bool isEntry(std::string_view text) {
  return !text.empty() && text.size() <= SearchHistory::kLongestEntry && isUtf8(text);
}

void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

// The entry a line's escaped text stands for; a stray backslash or a raw tab makes the line
// one the program did not write, which gives an empty entry (skipped).
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') return {};
    if (c == '\\') {
      if (++i == text.size()) return {};
      switch (text[i]) {
        case '\\': c = '\\'; break;
        case 't': c = '\t'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        default: return {};
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& SearchHistory::entries(std::string_view box) const {
  static const std::vector<std::string> none;
  for (const Box& each : boxes)
    if (each.name == box) return each.entries;
  return none;
}

bool SearchHistory::add(std::string_view box, std::string_view text) {
  if (!isBoxName(box) || !isEntry(text)) return false;
  auto found = std::find_if(boxes.begin(), boxes.end(),
                            [&](const Box& each) { return each.name == box; });
  if (found == boxes.end()) {
    if (boxes.size() >= kBoxes) return false;
    boxes.push_back({std::string(box), {}});
    found = boxes.end() - 1;
  }
  std::vector<std::string>& list = found->entries;
  if (!list.empty() && list.front() == text) return false;
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.insert(list.begin(), std::string(text));
  if (list.size() > kEntriesPerBox) list.resize(kEntriesPerBox);
  return true;
}

SearchHistory parseSearchHistory(std::string_view text) {
  SearchHistory history;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (first) {
      first = false;
      // Not a history file: nothing of it is read, and the next write replaces it.
      if (line != kFirstLine) return history;
      continue;
    }
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, tab);
    const std::string_view value = line.substr(tab + 1);
    if (name == kKeepName) {
      if (value == "yes" || value == "no") history.keeping = value == "yes";
      continue;
    }
    if (!isBoxName(name)) continue;
    const std::string entry = unescaped(value);
    // Written most recent first, so an entry already read is the more recent one.
    const std::vector<std::string>& kept = history.entries(name);
    if (kept.size() >= SearchHistory::kEntriesPerBox ||
        std::find(kept.begin(), kept.end(), entry) != kept.end() || !isEntry(entry))
      continue;
    auto box = std::find_if(history.boxes.begin(), history.boxes.end(),
                            [&](const SearchHistory::Box& each) { return each.name == name; });
    if (box == history.boxes.end()) {
      if (history.boxes.size() >= SearchHistory::kBoxes) continue;
      history.boxes.push_back({std::string(name), {}});
      box = history.boxes.end() - 1;
    }
    box->entries.push_back(entry);
  }
  return history;
}

std::string formatSearchHistory(const SearchHistory& history) {
  std::string text(kFirstLine);
  text += '\n';
  text += kKeepName;
  text += history.keeping ? "\tyes\n" : "\tno\n";
  for (const SearchHistory::Box& box : history.boxes) {
    for (const std::string& entry : box.entries) {
      text += box.name;
      text += '\t';
      appendEscaped(text, entry);
      text += '\n';
    }
  }
  return text;
}

std::string searchHistoryFilePath(std::string_view dataDirectory) {
  return joinProgramPath(dataDirectory, "SearchHistory.txt");
}

SearchHistory readSearchHistoryFile(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 ||
      static_cast<unsigned long long>(status.st_size) > kLargestSearchHistoryFile)
    return {};
  std::string text;
  if (readTextFile(path, text) != 0 || text.size() > kLargestSearchHistoryFile) return {};
  return parseSearchHistory(text);
}

int writeSearchHistoryFile(const std::string& path, const SearchHistory& history) {
  return replaceTextFile(path, formatSearchHistory(history));
}

}  // namespace netskim
