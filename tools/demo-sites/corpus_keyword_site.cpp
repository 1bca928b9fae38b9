#include "tools/demo-sites/corpus_keyword_site.h"

#include <memory>
#include <string>

#include "site-layouts/http_message.h"
#include "site-layouts/query_text.h"
#include "tools/demo-sites/corpus_search.h"
#include "tools/demo-sites/web_results_page.h"

namespace netskim::demo {
using namespace netskim::sites;

SiteHandler corpusKeywordSite(const KeywordSiteLayout& layout, Corpus corpus) {
  auto shared = std::make_shared<const Corpus>(std::move(corpus));
  const SiteBrand brand{std::string("Demo ") + layout.name,
                        std::string("Demo ") + layout.name +
                            " serves a bundled list of pages; nothing here comes from the "
                            "internet."};
  return [layout, shared, brand](const Request& request) {
    const std::string_view path = targetPath(request.target);
    if (isFrontPage(path)) return httpResponse(layout.frontPage(brand));
    const std::optional<SiteSearch> search = layout.searchOf(request.target);
    if (!search) {
      return httpErrorResponse(404, "Not Found", "The demo " + std::string(layout.name) +
                                                     " has no page " + std::string(path) + ".");
    }
    FoundPage page{brand, *search, {}, 0, searchTimeText(search->words)};
    const std::vector<Entry> found = searchCorpus(*shared, search->words);
    const auto first = static_cast<std::size_t>(search->first);
    for (const Entry& entry : matchesFrom(found, first, layout.resultsPerPage))
      page.results.push_back({resultTitle(entry), entry.address, entry.description, {}});
    page.total = static_cast<long long>(found.size());
    return httpResponse(layout.resultsPage(page));
  };
}

}  // namespace netskim::demo
