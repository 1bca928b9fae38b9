#pragma once

// The cleaning of a fetched page done literally, step by step, slow as it is: every double
// quote goes, then, again and again, the first tag is taken and every occurrence of its text
// removed by replacing the first occurrence until nothing changes. The program's own cleaning
// must give exactly this.

#include "search/find_replace.h"

#include <string>
#include <string_view>

namespace netskim::reference {

inline std::string removeEveryOccurrence(std::string text, std::string_view search) {
  for (;;) {
    std::string next = replaceFirst(text, search, "");
    if (next == text) return text;
    text = std::move(next);
  }
}

inline std::string pageText(std::string_view body) {
  std::string text = removeEveryOccurrence(std::string(body), "\"");
  for (;;) {
    const std::size_t start = text.find('<');
    if (start == std::string::npos) break;
    const std::size_t end = text.find('>', start);
    if (end == std::string::npos) break;
    text = removeEveryOccurrence(text, text.substr(start, end - start + 1));
  }
  return text.empty() ? std::string(body) : text;
}

}  // namespace netskim::reference
