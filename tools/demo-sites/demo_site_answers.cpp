#include "tools/demo-sites/demo_site_answers.h"

#include "tools/demo-sites/catalogue_site.h"
#include "tools/demo-sites/corpus_keyword_site.h"
#include "tools/demo-sites/file_search_site.h"
#include "tools/demo-sites/image_search_site.h"
#include "tools/demo-sites/web_search_site.h"

namespace netskim::demo {

SiteHandler demoSiteAnswer(sites::SearchSite site, const Corpus& corpus,
                           const sites::SiteHosts& hosts,
                           const std::function<std::string()>& downloadsHost) {
  if (const sites::KeywordSiteLayout* layout = sites::rowOf(site).keywordLayout)
    return corpusKeywordSite(*layout, corpus);
  switch (site) {
    case sites::SearchSite::Web: return webSearchSite(corpus);
    case sites::SearchSite::Images: return imageSearchSite(corpus, hosts.host(site));
    case sites::SearchSite::Catalogue:
      return catalogueSite(corpus, hosts.host(site), downloadsHost);
    case sites::SearchSite::Files: return fileSearchSite(corpus);
    default: break;  // a site with neither a layout nor an answer here is not played
  }
  return {};
}

}  // namespace netskim::demo
