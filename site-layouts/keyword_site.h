#pragma once
// A plain keyword site: one that answers a search with pages of found results and has no
// pages of its own besides its front page. The demo sites and the gateway play such a site
// from its layout alone, each from its own source of results (the corpus, the instance), so
// that a new keyword tab of that kind is its row in search_sites.h with this layout beside it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "site-layouts/site_brand.h"

namespace netskim::sites {

// One result as both sources have it. Both hand the texts over without "<" and ">",
// and the address fully percent-encoded (no blank, quote, "<", ">" or byte beyond ASCII), so
// that a layout only keeps its own anchors out of them.
struct FoundResult {
  std::string title;    // "expat - XML parsing C library"
  std::string address;  // "http://expat.example/"
  std::string text;     // a line about it
  std::string size;     // as the source gives it ("1.5 MB"); empty when it gives none
};

// The search a request names.
struct SiteSearch {
  std::vector<std::string> words;
  long long first = 0;  // the first result its page shows, from 0 (never below)
};

// One result page.
struct FoundPage {
  SiteBrand brand;
  SiteSearch search;
  std::vector<FoundResult> results;  // this page's, in order
  long long total = 0;               // the results found, as far as they are known
  std::string timeText;              // the search time as the page writes it ("0.27")
};

struct KeywordSiteLayout {
  // The site's name, for the demo's brand: "News Search".
  const char* name;
  std::size_t resultsPerPage;
  // The search a request target asks for; nothing for any other target.
  std::optional<SiteSearch> (*searchOf)(std::string_view target);
  // The page for `page`; without results, the page that says nothing was found.
  std::string (*resultsPage)(const FoundPage& page);
  // The site's front page, for "/" and "/index.html".
  std::string (*frontPage)(const SiteBrand& brand);
};

}  // namespace netskim::sites
