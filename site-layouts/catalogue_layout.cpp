#include "site-layouts/catalogue_layout.h"

#include <charconv>

#include "site-layouts/html_text.h"
#include "site-layouts/page_parts.h"
#include "site-layouts/query_text.h"

namespace netskim::sites {
namespace {

// The head and the site's name: no "Found:", no "main loop" and no bold tags.
std::string pageTop(const SiteBrand& brand) {
  return "<html><head>\n<title>" + brand.name +
         "</title>\n"
         "<style><!--\nbody,td,a,font{font-family:arial,sans-serif}\n--></style>\n"
         "</head>\n"
         "<body bgcolor=#ffffff text=#000000 link=#0000cc vlink=#551a8b>\n"
         "<font size=6 color=#336633>" +
         brand.name + "</font><br>\n";
}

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

std::string countLine(const CatalogueLayout& layout) {
  const int last = layout.firstNumber + static_cast<int>(layout.rows.size()) - 1;
  return "<p><font size=-1>Found: <b>" + layout.countText + "</b> programs <b>" +
         std::to_string(layout.firstNumber) + " - " + std::to_string(last) +
         "</b></font></p>\n";
}

// The description stands far enough from its "class" that the parser's look for "pick" (in
// the 25 characters from there) never reaches into it. The texts stand as they are: the
// program lists what it cuts, entities and all.
std::string programRow(const ProgramRow& program) {
  std::string row = "<tr><td><b>" + program.name + "</b>";
  if (program.pick) row += " <span class=\"pick\">Editors' pick</span>";
  row += "<br><span class=\"desc\" style=\"color:#333333\">" + program.description +
         "</span><br><font size=-1><b>OS:</b>" + program.os + " <b>File size:</b>" +
         program.size + "<br><b>License:</b>" + program.licence + "<br><a href=\"" +
         program.link + "\">Download Now</a></font></td></tr>\n";
  return row;
}

// ":" and "/" written "%3A" and "%2F", as the program decodes them back.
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

constexpr std::string_view kProgramFolder = "/program/";
constexpr std::string_view kProgramSuffix = ".html";

}  // namespace

std::optional<int> cataloguePageNumber(std::string_view path) {
  if (path.size() <= kResultsPathPrefix.size() + kResultsPathSuffix.size() ||
      !path.starts_with(kResultsPathPrefix) || !path.ends_with(kResultsPathSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits =
      path.substr(kResultsPathPrefix.size(),
                  path.size() - kResultsPathPrefix.size() - kResultsPathSuffix.size());
  int page = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, page);
  if (error != std::errc() || stop != end || page < 1) return std::nullopt;
  return page;
}

std::optional<std::string> programNameInPath(std::string_view path) {
  const std::string decoded = percentDecode(path);
  const std::size_t folder = decoded.rfind(kProgramFolder);
  if (folder == std::string::npos || !decoded.ends_with(kProgramSuffix)) return std::nullopt;
  const std::size_t start = folder + kProgramFolder.size();
  const std::size_t end = decoded.size() - kProgramSuffix.size();
  if (end <= start) return std::nullopt;
  return decoded.substr(start, end - start);
}

std::string writeNoProgramsPage(const SiteBrand& brand, const std::vector<std::string>& words,
                                const std::string& reason) {
  std::string bold;
  for (const std::string& word : words) {
    bold += bold.empty() ? "<b>" : " <b>";
    bold += htmlEscape(word) + "</b>";
  }
  std::string page = pageTop(brand) + "<p>No programs match " +
                     (bold.empty() ? "an empty search" : bold) + ".</p>\n";
  if (!reason.empty()) page += "<p>" + reason + "</p>\n";
  return page + searchForm(words) + pageFoot(brand);
}

std::string writeCatalogueFrontPage(const SiteBrand& brand) {
  return pageTop(brand) +
         "<p>Programs to download, 25 to a page. Type a few words to find them.</p>\n" +
         searchForm({}) + pageFoot(brand);
}

std::string writeCataloguePage(const CatalogueLayout& layout) {
  if (layout.rows.empty()) return writeNoProgramsPage(layout.brand, layout.words);
  std::string page = pageTop(layout.brand) + countLine(layout);
  page += "<table width=100% border=0 cellpadding=4 cellspacing=0>\n<!-- main loop -->\n";
  for (const ProgramRow& program : layout.rows) page += programRow(program);
  page += "</table>\n";
  page += searchForm(layout.words);
  page += pageFoot(layout.brand);
  return page;
}

std::string writeProgramPage(const SiteBrand& brand, const ProgramPageText& program,
                             std::string_view downloadAddress) {
  // The script comes first, so that nothing the program's texts say can stand before its anchor.
  const std::string address = htmlEscape(downloadAddress);
  std::string page = "<html><head>\n<script language=\"JavaScript\">\nvar newlocation = '" +
                     escapedAddress(downloadAddress) +
                     "' ;\nfunction startDownload() { window.location = "
                     "decodeURIComponent(newlocation); }\n</script>\n<title>" +
                     htmlEscape(program.name) + " - " + brand.name +
                     "</title>\n</head>\n"
                     "<body bgcolor=#ffffff text=#000000 link=#0000cc vlink=#551a8b "
                     "onload=\"startDownload()\">\n"
                     "<font size=6 color=#336633>" +
                     brand.name + "</font><br>\n<h2>" + htmlEscape(program.name) +
                     "</h2>\n<p>" + htmlEscape(program.description) + "</p>\n";
  if (!program.homePage.empty()) {
    page += "<p>Home page: <a href=\"" + htmlEscape(program.homePage) + "\">" +
            htmlEscape(program.homePage) + "</a></p>\n";
  }
  page += "<p>The download starts by itself. If it does not, <a href=\"" + address +
          "\">download it here</a>.</p>\n" + pageFoot(brand);
  return page;
}

}  // namespace netskim::sites
