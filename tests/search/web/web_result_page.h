#pragma once

// Builds web result pages in the layout the parser reads: the count and time line at the
// top, then one "<p><a href=...>title</a>" per result with a snippet after it.

#include <string>
#include <vector>

namespace netskim::fixtures {

struct PageResult {
  std::string linkTarget;
  std::string title;
};

struct ResultPage {
  std::vector<PageResult> results = {};
  std::string count = "1,234";
  // "</b> of about <b>" before the count, or else "</b> of <b>".
  bool about = true;
  std::string time = "0.27";
};

inline std::string countLine(const ResultPage& page) {
  return "<table><tr><td>Results <b>1</b> - <b>30</b> of " +
         std::string(page.about ? "about " : "") + "<b>" + page.count +
         "</b>. Search took <b>" + page.time + "</b> seconds.</td></tr></table>\n";
}

inline std::string resultEntry(const PageResult& result) {
  return "<p><a href=" + result.linkTarget + ">" + result.title +
         "</a><br><font size=-1>A few words from the page.<br></font>\n";
}

inline std::string webResultPage(const ResultPage& page) {
  std::string html = "<html><head><title>Search</title></head><body>\n" + countLine(page);
  for (const PageResult& result : page.results) html += resultEntry(result);
  return html + "</body></html>\n";
}

}  // namespace netskim::fixtures
