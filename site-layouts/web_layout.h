#pragma once
// The web search's result pages, in the layout that the program's web results parser reads:
// the count line "Results <b>F</b> - <b>L</b> of about <b>COUNT</b>. Search took <b>T</b>
// seconds." comes before the results, and every result starts with "<p><a href=" followed by its
// unquoted link target, so that the target begins 11 characters after "<p><a" and ends at ">".
// The title follows up to "</a>", with the search words in "<b>" and "</b>". Targets and titles
// are written as given: the writer of a row keeps ">" out of a target and "<" out of a title.

#include <string>
#include <vector>

#include "site-layouts/site_brand.h"

namespace netskim::sites {

inline constexpr int kWebResultsPerPage = 30;

struct WebRow {
  std::string linkTarget;    // the address, or a site-relative redirect to it
  std::string title;         // bold tags are added around the search words
  std::string snippet;       // the text under the title
  std::string shownAddress;  // the address written in green under the snippet
};

// Everything one result page shows.
struct WebLayout {
  SiteBrand brand;
  std::vector<WebRow> rows;        // the results of this page, in order
  std::vector<std::string> words;  // the search words: echoed in the search box, bold in titles
  int firstNumber = 1;             // the number of the first row, as in "Results <b>1</b>"
  std::string countText;           // the total as the page writes it ("1,230")
  // When the total is no estimate of the site's: the results that came so far ("30"),
  // written after it as ", <i>30</i> so far".
  std::string cameSoFar;
  std::string timeText;            // the search time as the page writes it ("0.27")
  long long total = 0;             // for the "Result Page:" links; 0 leaves them out
};

// The page for `layout`; without rows it is the no-match page.
std::string writeWebPage(const WebLayout& layout);

// The page for a search that found nothing: it holds no "<p><a" at all. `reason`, when given,
// is a sentence (HTML) saying why, shown in place of the suggestions.
std::string writeNoWebResultsPage(const SiteBrand& brand, const std::vector<std::string>& words,
                                  const std::string& reason = {});

// The search form alone, for the site's front page.
std::string writeWebSearchForm(const SiteBrand& brand);

}  // namespace netskim::sites
