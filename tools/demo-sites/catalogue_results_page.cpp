#include "tools/demo-sites/catalogue_results_page.h"

#include <cstdint>
#include <iterator>

#include "tools/demo-sites/corpus_search.h"
#include "site-layouts/catalogue_layout.h"
#include "site-layouts/html_text.h"
#include "site-layouts/query_text.h"

namespace netskim::demo {
using namespace netskim::sites;

namespace {

constexpr std::string_view kSystems[] = {"Linux", "Windows", "Mac OS X", "Linux/Windows", "Any"};
constexpr std::string_view kLicences[] = {"Free", "Open Source", "Freeware", "Shareware"};

// One hash per fact, so that the facts do not go together.
std::uint32_t factHash(std::string_view fact, std::string_view name) {
  return stableHash(std::string(fact) + ":" + std::string(name));
}

std::string sizeText(std::uint32_t hash) {
  const std::uint32_t kilobytes = 12 + hash % 1800;
  if (kilobytes < 1000) return std::to_string(kilobytes) + " KB";
  const std::uint32_t tenths = kilobytes * 10 / 1024;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

const SiteBrand& brand() {
  static const SiteBrand demo{"Demo Software Catalogue",
                              "Demo Software Catalogue makes up the systems, sizes and licences "
                              "of its programs; nothing here comes from the internet."};
  return demo;
}

ProgramRow rowOf(const Entry& entry, std::string_view catalogueHost) {
  const ProgramFacts facts = programFacts(entry.name);
  return {entry.name,    entry.description, facts.os,
          facts.size,    facts.licence,     facts.pick,
          programLink(entry, catalogueHost)};
}

}  // namespace

ProgramFacts programFacts(std::string_view name) {
  ProgramFacts facts;
  facts.os = kSystems[factHash("os", name) % std::size(kSystems)];
  facts.size = sizeText(factHash("size", name));
  facts.licence = kLicences[factHash("licence", name) % std::size(kLicences)];
  facts.pick = factHash("pick", name) % 4 == 0;
  return facts;
}

std::string programLink(const Entry& entry, std::string_view catalogueHost) {
  return "/redir?pid=" + std::to_string(factHash("pid", entry.name) % 100000) +
         "&destUrl=http%3A%2F%2F" + percentEncode(catalogueHost) + "%2Fprogram%2F" +
         percentEncode(entry.name) + ".html";
}

std::string noProgramsPage(const std::vector<std::string>& words) {
  return writeNoProgramsPage(brand(), words);
}

std::string catalogueFrontPage() { return writeCatalogueFrontPage(brand()); }

std::string renderCatalogueResultsPage(const CatalogueResultsView& view) {
  CatalogueLayout layout = layoutFor<CatalogueLayout>(view, brand());
  for (const Entry& entry : view.rows) layout.rows.push_back(rowOf(entry, view.catalogueHost));
  return writeCataloguePage(layout);
}

std::string catalogueResultsPage(const Corpus& corpus, std::string_view qt, int page,
                                 std::string_view catalogueHost) {
  CatalogueResultsView view;
  view.catalogueHost = catalogueHost;
  showCorpusPage(view, corpus, qt, page > 1 ? std::size_t(page - 1) * kProgramsPerPage : 0,
                 kProgramsPerPage);
  if (view.rows.empty()) return noProgramsPage(view.words);
  return renderCatalogueResultsPage(view);
}

std::string programPage(const Entry& entry, std::string_view downloadAddress) {
  return writeProgramPage(brand(), {entry.name, entry.description, entry.address},
                          downloadAddress);
}

}  // namespace netskim::demo
