#pragma once
// A made-up plain keyword site, a news search, as a new keyword tab would bring it: its
// layout alone, for the tests that the demo sites and the gateway play such a site from it.
// A search is "/news?q=WORDS&from=N" (N from 0); a result page says "Found TOTAL in TIME s"
// and lists "<li><a href=ADDRESS>TITLE</a> TEXT [SIZE]</li>" for each result.

#include "site-layouts/keyword_site.h"
#include "site-layouts/query_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace netskim::test {

inline std::optional<sites::SiteSearch> newsSearchOf(std::string_view target) {
  if (sites::targetPath(target) != "/news") return std::nullopt;
  return sites::SiteSearch{sites::queryWords(sites::queryParameter(target, "q").value_or("")),
                           sites::numberParameter(target, "from", 0)};
}

inline std::string newsResultsPage(const sites::FoundPage& page) {
  std::string html = "<h1>" + page.brand.name + "</h1>";
  if (page.results.empty())
    return html + "<p>No news of " + sites::joinWords(page.search.words) + "</p>";
  html += "<p>Found " + std::to_string(page.total) + " in " + page.timeText + " s</p>";
  for (const sites::FoundResult& result : page.results) {
    html += "<li><a href=" + result.address + ">" + result.title + "</a> " + result.text;
    if (!result.size.empty()) html += " [" + result.size + "]";
    html += "</li>";
  }
  return html;
}

inline std::string newsFrontPage(const sites::SiteBrand& brand) {
  return "<h1>" + brand.name + "</h1><form action=/news><input name=q></form>";
}

inline constexpr sites::KeywordSiteLayout kNewsLayout{"News Search", 3, newsSearchOf,
                                                      newsResultsPage, newsFrontPage};

}  // namespace netskim::test
