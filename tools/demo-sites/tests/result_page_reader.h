#pragma once
// Reads a web result page the way the program does: from fixed anchors, with the same offsets.
// Kept apart from the generator so that a layout fault in the generator shows up here.

#include <string>
#include <string_view>
#include <vector>

namespace netskim::demo::testing {

struct ReadResult {
  std::string address;
  std::string title;  // without "<b>" and "</b>"
};

struct ReadPage {
  std::vector<ReadResult> results;
  std::string countText;
  std::string timeText;
  bool complete = true;  // false when an anchor that a cut needs is missing
};

inline std::string withoutBoldTags(std::string text) {
  for (const std::string_view tag : {std::string_view("<b>"), std::string_view("</b>")}) {
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag)) {
      text.erase(at, tag.size());
    }
  }
  return text;
}

inline ReadPage readResultPage(std::string_view page) {
  constexpr std::size_t npos = std::string_view::npos;
  ReadPage read;
  for (std::size_t start = page.find("<p><a"); start != npos; start = page.find("<p><a", start + 1)) {
    const std::size_t target = start + 11;
    const std::size_t close = page.find('>', target);
    if (close == npos) { read.complete = false; break; }
    const std::string_view link = page.substr(target, close - target);
    ReadResult result;
    if (link.substr(0, 4) == "http") {
      result.address = link;
    } else {
      const std::size_t http = page.find("http", target);
      const std::size_t end = page.find("&e=", target);
      if (http == npos || end == npos || end < http) { read.complete = false; continue; }
      result.address = page.substr(http, end - http);
    }
    const std::size_t titleEnd = page.find("</a>", close);
    if (titleEnd == npos) { read.complete = false; continue; }
    result.title = withoutBoldTags(std::string(page.substr(close + 1, titleEnd - close - 1)));
    read.results.push_back(result);
  }
  if (read.results.empty()) return read;

  std::size_t count = page.find("</b> of about <b>");
  count = count != npos ? count + 17 : npos;
  const std::size_t countEnd = count == npos ? npos : page.find("</b>", count);
  if (countEnd == npos) { read.complete = false; return read; }
  read.countText = page.substr(count, countEnd - count);
  const std::size_t bold = page.find("<b>", countEnd);
  const std::size_t time = bold == npos ? npos : bold + 3;
  const std::size_t timeEnd = time == npos ? npos : page.find("</b>", time);
  if (timeEnd == npos) { read.complete = false; return read; }
  read.timeText = page.substr(time, timeEnd - time);
  return read;
}

}  // namespace netskim::demo::testing
