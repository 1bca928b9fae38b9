#pragma once
// The search sites the keyword tabs ask, one row each, as the demo sites and the gateway both
// know them: the host a tab asks (its default the program's endpoint), the demo sites' option
// that names it, the category of the metasearch instance the gateway answers it from, and, for
// a plain keyword site, its layout (keyword_site.h). Both take their hosts, options and
// categories from here, and play a plain keyword site from its layout alone: a new keyword tab
// of that kind adds its row here and its layout beside it, and neither changes. A site with
// pages of its own beyond its result pages (pictures, program pages, directories) is answered
// by an entry in a table of each (demo_site_answers.cpp, gateway_sites.cpp), since each has
// its own source of them.

#include "common/endpoints.h"
#include "site-layouts/keyword_site.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace netskim::sites {

enum class SearchSite { Web, Images, Catalogue, Files };

struct SearchSiteRow {
  SearchSite site;
  const char* description;       // "the web search", for help texts and logs
  const char* hostOption;        // the demo sites' option naming its host: "web-host"
  std::string Endpoints::*host;  // the endpoint the program asks
  const char* instanceCategory;  // the category the gateway searches: "general"
  // How both play a plain keyword site; none for a site each answers its own way.
  const KeywordSiteLayout* keywordLayout = nullptr;
};

// In the order of SearchSite, so that a site's row is kSearchSites[index(site)].
inline constexpr std::array<SearchSiteRow, 4> kSearchSites = {{
    {SearchSite::Web, "the web search", "web-host", &Endpoints::webSearchHost, "general"},
    {SearchSite::Images, "the image search", "image-host", &Endpoints::imageSearchHost, "images"},
    {SearchSite::Catalogue, "the software catalogue", "catalogue-host", &Endpoints::catalogueHost,
     "it"},
    {SearchSite::Files, "the FTP file search", "file-host", &Endpoints::fileSearchHost, "files"},
}};

constexpr std::size_t index(SearchSite site) { return static_cast<std::size_t>(site); }
constexpr const SearchSiteRow& rowOf(SearchSite site) { return kSearchSites[index(site)]; }

// The host each search site is played under: the endpoints' hosts, or others the demo sites or
// the gateway were told.
class SiteHosts {
 public:
  // The program's own endpoints, unless told otherwise.
  explicit SiteHosts(const Endpoints& endpoints = Endpoints{});

  const std::string& host(SearchSite site) const { return hosts_[index(site)]; }
  void setHost(SearchSite site, std::string host);
  // The site a request's host (lower case, without port) names; nothing for any other host.
  std::optional<SearchSite> siteOf(std::string_view host) const;

 private:
  std::array<std::string, kSearchSites.size()> hosts_;
};

}  // namespace netskim::sites
