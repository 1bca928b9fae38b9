#pragma once
// A web result page of 30 results padded to a given size with snippet markup of the kind that
// fills a real one between the links (tags every few words), in the layout the web results
// parser reads. Every other result links through the site's redirect.

#include "page_filler.h"

#include <string>

namespace netskim::bench {

inline constexpr int kWebResultsPerPage = 30;

inline std::string webResultSnippet(int result, size_t size) {
  const std::string piece =
      "<font size=-1>Words from the page about <b>keyword</b> and more&nbsp;text, "
      "<br><span class=a>www.site" + std::to_string(result) +
      ".example/path/ - 12k - </span><nobr><a class=fl href=/search?q=cache:x>Cached</a>"
      "</nobr></font>\n";
  return repeatedToSize(piece, size);
}

inline std::string paddedWebResultPage(size_t pageSize) {
  std::vector<std::string> entries;
  for (int i = 0; i < kWebResultsPerPage; ++i) {
    const std::string address = "http://www.site" + std::to_string(i) + ".example/page.html";
    entries.push_back("<p><a href=" +
                      (i % 2 ? address : "/url?sa=U&start=1&q=" + address + "&e=97") +
                      ">A <b>keyword</b> page number " + std::to_string(i) + "</a><br>\n");
  }
  return spreadOverPage(
      "<html><head><title>keyword - Search</title></head><body>\n"
      "<table><tr><td>Results <b>1</b> - <b>30</b> of about <b>1,234,567</b>. "
      "Search took <b>0.27</b> seconds.</td></tr></table>\n",
      entries, "</body></html>\n", pageSize, webResultSnippet);
}

}  // namespace netskim::bench
