#include "tools/demo-sites/catalogue_results_page.h"

#include <cstdint>
#include <iterator>

#include "tools/demo-sites/corpus_search.h"
#include "tools/demo-sites/query_text.h"
#include "tools/demo-sites/web_results_page.h"

namespace netskim::demo {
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

// The head and the site's name: no "Found:", no "main loop" and no bold tags.
const char kPageTop[] =
    "<html><head>\n<title>Demo Software Catalogue</title>\n"
    "<style><!--\nbody,td,a,font{font-family:arial,sans-serif}\n--></style>\n"
    "</head>\n"
    "<body bgcolor=#ffffff text=#000000 link=#0000cc vlink=#551a8b>\n"
    "<font size=6 color=#336633>Demo Software Catalogue</font><br>\n";

// The search box comes after the list and writes its blanks as character references: what was
// searched for can then never stand before the count line or spell the list's marker.
std::string searchForm(const std::vector<std::string>& words) {
  std::string echoed;
  for (const std::string& word : words) {
    if (!echoed.empty()) echoed += "&#32;";
    echoed += htmlEscape(word);
  }
  return "<form name=search method=GET action=" + std::string(kResultsPathPrefix) + "1" +
         std::string(kResultsPathSuffix) +
         ">\n<input type=text name=qt size=40 value=\"" + echoed +
         "\"> <input type=hidden name=ca value=20><input type=submit value=\"Search\">\n"
         "</form>\n";
}

const char kPageEnd[] =
    "<center><font size=-1>Demo Software Catalogue makes up the systems, sizes and licences of "
    "its programs; nothing here comes from the internet.</font></center>\n"
    "</body></html>\n";

std::string countLine(const CatalogueResultsView& view) {
  const int last = view.firstNumber + static_cast<int>(view.rows.size()) - 1;
  return "<p><font size=-1>Found: <b>" + view.countText + "</b> programs <b>" +
         std::to_string(view.firstNumber) + " - " + std::to_string(last) +
         "</b></font></p>\n";
}

// The description stands far enough from its "class" that the parser's look for "pick" (in
// the 25 characters from there) never reaches into it.
std::string programRow(const Entry& entry, std::string_view catalogueHost) {
  const ProgramFacts facts = programFacts(entry.name);
  std::string row = "<tr><td><b>" + htmlEscape(entry.name) + "</b>";
  if (facts.pick) row += " <span class=\"pick\">Editors' pick</span>";
  row += "<br><span class=\"desc\" style=\"color:#333333\">" + htmlEscape(entry.description) +
         "</span><br><font size=-1><b>OS:</b>" + facts.os + " <b>File size:</b>" + facts.size +
         "<br><b>License:</b>" + facts.licence + "<br><a href=\"" +
         programLink(entry, catalogueHost) + "\">Download Now</a></font></td></tr>\n";
  return row;
}

// ":" and "/" written "%3A" and "%2F", as the program decodes them back; the address comes
// percent-encoded already, so it holds no quote and no ";".
std::string escapedAddress(std::string_view address) {
  std::string escaped;
  for (const char c : address) {
    if (c == ':') {
      escaped += "%3A";
    } else if (c == '/') {
      escaped += "%2F";
    } else {
      escaped += c;
    }
  }
  return escaped;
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
  std::string bold;
  for (const std::string& word : words) {
    bold += bold.empty() ? "<b>" : " <b>";
    bold += htmlEscape(word) + "</b>";
  }
  return std::string(kPageTop) + "<p>No programs match " +
         (bold.empty() ? "an empty search" : bold) + ".</p>\n" + searchForm(words) + kPageEnd;
}

std::string catalogueFrontPage() {
  return std::string(kPageTop) +
         "<p>Programs to download, 25 to a page. Type a few words to find them.</p>\n" +
         searchForm({}) + kPageEnd;
}

std::string renderCatalogueResultsPage(const CatalogueResultsView& view) {
  if (view.rows.empty()) return noProgramsPage(view.words);
  std::string page = std::string(kPageTop) + countLine(view);
  page += "<table width=100% border=0 cellpadding=4 cellspacing=0>\n<!-- main loop -->\n";
  for (const Entry& entry : view.rows) page += programRow(entry, view.catalogueHost);
  page += "</table>\n";
  page += searchForm(view.words);
  page += kPageEnd;
  return page;
}

std::string catalogueResultsPage(const Corpus& corpus, std::string_view qt, int page,
                                 std::string_view catalogueHost) {
  CatalogueResultsView view;
  view.words = queryWords(qt);
  view.catalogueHost = catalogueHost;
  const std::vector<Entry> found = searchCorpus(corpus, view.words);
  const std::size_t first =
      page > 1 ? static_cast<std::size_t>(page - 1) * kProgramsPerPage : std::size_t{0};
  view.rows = matchesFrom(found, first, kProgramsPerPage);
  if (view.rows.empty()) return noProgramsPage(view.words);
  view.firstNumber = static_cast<int>(first) + 1;
  view.countText = withThousandsSeparators(static_cast<long long>(found.size()));
  return renderCatalogueResultsPage(view);
}

std::string programPage(const Entry& entry, std::string_view downloadAddress) {
  // The script comes first, so that nothing the entry says can stand before its anchor.
  const std::string address = htmlEscape(downloadAddress);
  return "<html><head>\n<script language=\"JavaScript\">\nvar newlocation = '" +
         escapedAddress(downloadAddress) +
         "' ;\nfunction startDownload() { window.location = decodeURIComponent(newlocation); }\n"
         "</script>\n<title>" +
         htmlEscape(entry.name) +
         " - Demo Software Catalogue</title>\n</head>\n"
         "<body bgcolor=#ffffff text=#000000 link=#0000cc vlink=#551a8b "
         "onload=\"startDownload()\">\n"
         "<font size=6 color=#336633>Demo Software Catalogue</font><br>\n<h2>" +
         htmlEscape(entry.name) + "</h2>\n<p>" + htmlEscape(entry.description) +
         "</p>\n<p>Home page: <a href=\"" + htmlEscape(entry.address) + "\">" +
         htmlEscape(entry.address) +
         "</a></p>\n<p>The download starts by itself. If it does not, <a href=\"" + address +
         "\">download it here</a>.</p>\n" + kPageEnd;
}

}  // namespace netskim::demo
