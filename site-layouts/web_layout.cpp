#include "site-layouts/web_layout.h"

#include "site-layouts/html_text.h"
#include "site-layouts/page_parts.h"
#include "site-layouts/query_text.h"

namespace netskim::sites {
namespace {

// The head, the site's name and the search box. It holds no "<p>" and no bold tags, so that
// nothing in it can be taken for a result or for the count line.
std::string pageTop(const SiteBrand& brand, const std::vector<std::string>& words) {
  const std::string echoed = htmlEscape(joinWords(words));
  std::string top =
      "<html><head>\n"
      "<meta http-equiv=content-type content=\"text/html; charset=utf-8\">\n"
      "<title>";
  top += echoed.empty() ? brand.name : echoed + " - " + brand.name;
  top +=
      "</title>\n"
      "<style><!--\nbody,td,a,font{font-family:arial,sans-serif}\n.a{color:#008000}\n--></style>\n"
      "</head>\n"
      "<body bgcolor=#ffffff text=#000000 link=#0000cc vlink=#551a8b alink=#ff0000>\n"
      "<form name=gs method=GET action=/search>\n"
      "<table border=0 cellpadding=0 cellspacing=0>\n"
      "<tr><td><font size=6 color=#3366cc>" +
      brand.name +
      "</font></td></tr>\n"
      "<tr><td><input type=hidden name=num value=30><input type=hidden name=hl value=en>"
      "<input type=text name=q size=41 maxlength=2048 value=\"";
  top += echoed;
  top +=
      "\"> <input type=submit name=btnG value=Search></td></tr>\n"
      "</table>\n"
      "</form>\n";
  return top;
}

std::string pageEnd(const SiteBrand& brand) { return "<br clear=all>\n" + pageFoot(brand); }

void writeResult(const WebRow& row, const std::vector<std::string>& words, std::string& page) {
  page += "<p><a href=";
  page += row.linkTarget;
  page += ">";
  page += boldWords(row.title, words);
  page += "</a><br>\n<font size=-1>";
  page += boldWords(row.snippet, words);
  page += "<br>\n<span class=a>";
  page += row.shownAddress;
  page += "</span></font>\n";
}

// "Result Page: 1 2 3 Next", linking the other pages of the same search (ten at most around
// the current one, so that a count of millions gives a short line).
std::string pagingLinks(const WebLayout& layout) {
  const long long pages = (layout.total + kWebResultsPerPage - 1) / kWebResultsPerPage;
  if (pages <= 1) return {};
  const long long current = (layout.firstNumber - 1) / kWebResultsPerPage;
  const long long from = current > 5 ? current - 5 : 0;
  const long long to = from + 10 < pages ? from + 10 : pages;
  const std::string base =
      "/search?num=30&hl=en&filter=0&safe=off&q=" + encodeQuery(layout.words) + "&start=";
  std::string links = "<br clear=all>\n<center><font size=-1>Result Page:";
  for (long long page = from; page < to; ++page) {
    if (page == current) {
      links += " " + std::to_string(page + 1);
    } else {
      links += " <a href=" + base + std::to_string(page * kWebResultsPerPage) + ">" +
               std::to_string(page + 1) + "</a>";
    }
  }
  if (current + 1 < pages) {
    links += " <a href=" + base + std::to_string((current + 1) * kWebResultsPerPage) + ">Next</a>";
  }
  links += "</font></center>\n";
  return links;
}

}  // namespace

std::string writeNoWebResultsPage(const SiteBrand& brand, const std::vector<std::string>& words,
                                  const std::string& reason) {
  std::string page = pageTop(brand, words);
  page += "<p>Your search - <b>" + htmlEscape(joinWords(words)) +
          "</b> - did not match any documents.</p>\n";
  if (reason.empty()) {
    page +=
        "<p>Suggestions:</p>\n"
        "<ul><li>Make sure all words are spelled correctly.</li>\n"
        "<li>Try different keywords.</li>\n"
        "<li>Try more general keywords.</li></ul>\n";
  } else {
    page += "<p>" + reason + "</p>\n";
  }
  page += pageEnd(brand);
  return page;
}

std::string writeWebSearchForm(const SiteBrand& brand) {
  return pageTop(brand, {}) + pageEnd(brand);
}

std::string writeWebPage(const WebLayout& layout) {
  if (layout.rows.empty()) return writeNoWebResultsPage(layout.brand, layout.words);
  std::string page = pageTop(layout.brand, layout.words);
  std::size_t rowBytes = 0;
  for (const WebRow& row : layout.rows) {
    rowBytes += row.linkTarget.size() + row.title.size() + row.snippet.size() +
                row.shownAddress.size() + 96;
  }
  page.reserve(page.size() + rowBytes + 2048);
  page += countLine("Web", layout.firstNumber, layout.rows.size(), layout.countText,
                    layout.timeText, layout.cameSoFar);
  for (const WebRow& row : layout.rows) writeResult(row, layout.words, page);
  page += pagingLinks(layout);
  page += pageEnd(layout.brand);
  return page;
}

}  // namespace netskim::sites
