#include "tools/demo-sites/web_results_page.h"

#include <cstdint>

#include "tools/demo-sites/corpus_search.h"
#include "tools/demo-sites/query_text.h"

namespace netskim::demo {
namespace {

// The head, the site's name and the search box. It holds no "<p>" and no bold tags, so that
// nothing in it can be taken for a result or for the count line.
std::string pageTop(const std::vector<std::string>& words) {
  const std::string echoed = htmlEscape(joinWords(words));
  std::string top =
      "<html><head>\n"
      "<meta http-equiv=content-type content=\"text/html; charset=ISO-8859-1\">\n"
      "<title>";
  top += echoed.empty() ? std::string("Demo Web Search") : echoed + " - Demo Web Search";
  top +=
      "</title>\n"
      "<style><!--\nbody,td,a,font{font-family:arial,sans-serif}\n.a{color:#008000}\n--></style>\n"
      "</head>\n"
      "<body bgcolor=#ffffff text=#000000 link=#0000cc vlink=#551a8b alink=#ff0000>\n"
      "<form name=gs method=GET action=/search>\n"
      "<table border=0 cellpadding=0 cellspacing=0>\n"
      "<tr><td><font size=6 color=#3366cc>Demo Web Search</font></td></tr>\n"
      "<tr><td><input type=hidden name=num value=30><input type=hidden name=hl value=en>"
      "<input type=text name=q size=41 maxlength=2048 value=\"";
  top += echoed;
  top +=
      "\"> <input type=submit name=btnG value=Search></td></tr>\n"
      "</table>\n"
      "</form>\n";
  return top;
}

const char kPageEnd[] =
    "<br clear=all>\n"
    "<center><font size=-1>Demo Web Search serves a bundled list of pages; "
    "nothing here comes from the internet.</font></center>\n"
    "</body></html>\n";

std::string countLine(const WebResultsView& view) {
  const int last = view.firstNumber + static_cast<int>(view.rows.size()) - 1;
  std::string line =
      "<table width=100% border=0 cellpadding=0 cellspacing=0 bgcolor=#e5ecf9><tr>\n"
      "<td nowrap><font size=+1>&nbsp;Web</font></td>\n"
      "<td align=right nowrap><font size=-1>Results <b>";
  line += std::to_string(view.firstNumber) + "</b> - <b>" + std::to_string(last);
  line += "</b> of about <b>" + view.countText + "</b>. Search took <b>" + view.timeText;
  line += "</b> seconds.&nbsp;</font></td>\n</tr></table>\n";
  return line;
}

std::string resultBlock(const Entry& entry, int number, const std::vector<std::string>& words) {
  std::string block = "<p><a href=" + resultLinkTarget(entry, number) + ">";
  block += boldWords(resultTitle(entry), words);
  block += "</a><br>\n<font size=-1>" + boldWords(entry.description, words);
  block += "<br>\n<span class=a>" + entry.address + "</span></font>\n";
  return block;
}

// "Result Page: 1 2 3 Next", linking the other pages of the same search.
std::string pagingLinks(const WebResultsView& view) {
  const int pages = (view.total + kWebResultsPerPage - 1) / kWebResultsPerPage;
  if (pages <= 1) return {};
  const int current = (view.firstNumber - 1) / kWebResultsPerPage;
  const std::string base =
      "/search?num=30&hl=en&filter=0&safe=off&q=" + encodeQuery(view.words) + "&start=";
  std::string links = "<br clear=all>\n<center><font size=-1>Result Page:";
  for (int page = 0; page < pages; ++page) {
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

std::string htmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string resultTitle(const Entry& entry) { return entry.name + " - " + entry.description; }

std::string boldWords(std::string_view text, const std::vector<std::string>& words) {
  const std::string lower = lowerAscii(text);
  std::vector<bool> bold(text.size(), false);
  for (const std::string& word : words) {
    const std::string lowerWord = lowerAscii(word);
    if (lowerWord.empty()) continue;
    for (std::size_t at = lower.find(lowerWord); at != std::string::npos;
         at = lower.find(lowerWord, at + 1)) {
      std::fill(bold.begin() + static_cast<std::ptrdiff_t>(at),
                bold.begin() + static_cast<std::ptrdiff_t>(at + lowerWord.size()), true);
    }
  }
  std::string marked;
  marked.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (bold[i] && (i == 0 || !bold[i - 1])) marked += "<b>";
    marked += text[i];
    if (bold[i] && (i + 1 == text.size() || !bold[i + 1])) marked += "</b>";
  }
  return marked;
}

bool isRedirectResult(int number) { return number % 5 == 0; }

std::string resultLinkTarget(const Entry& entry, int number) {
  if (!isRedirectResult(number)) return entry.address;
  const std::uint32_t code = 1000 + stableHash(entry.address) % 9000;
  return "/url?sa=U&q=" + entry.address + "&e=" + std::to_string(code);
}

std::string withThousandsSeparators(long long number) {
  const bool negative = number < 0;
  // Through unsigned so that the most negative number has a magnitude too.
  const unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
  const std::string digits = std::to_string(magnitude);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return negative ? "-" + text : text;
}

std::string searchTimeText(const std::vector<std::string>& words) {
  const int hundredths = 5 + static_cast<int>(stableHash(lowerAscii(joinWords(words))) % 60);
  return std::string("0.") + static_cast<char>('0' + hundredths / 10) +
         static_cast<char>('0' + hundredths % 10);
}

std::string noResultsPage(const std::vector<std::string>& words) {
  std::string page = pageTop(words);
  page += "<p>Your search - <b>" + htmlEscape(joinWords(words)) +
          "</b> - did not match any documents.</p>\n"
          "<p>Suggestions:</p>\n"
          "<ul><li>Make sure all words are spelled correctly.</li>\n"
          "<li>Try different keywords.</li>\n"
          "<li>Try more general keywords.</li></ul>\n";
  page += kPageEnd;
  return page;
}

std::string searchFormPage() { return pageTop({}) + kPageEnd; }

std::string renderWebResultsPage(const WebResultsView& view) {
  if (view.rows.empty()) return noResultsPage(view.words);
  std::string page = pageTop(view.words);
  page += countLine(view);
  for (std::size_t i = 0; i < view.rows.size(); ++i) {
    page += resultBlock(view.rows[i], view.firstNumber + static_cast<int>(i), view.words);
  }
  page += pagingLinks(view);
  page += kPageEnd;
  return page;
}

std::string webResultsPage(const Corpus& corpus, std::string_view q, int start) {
  WebResultsView view;
  view.words = queryWords(q);
  const std::vector<Entry> found = searchCorpus(corpus, view.words);
  const std::size_t first = start > 0 ? static_cast<std::size_t>(start) : 0;
  view.rows = matchesFrom(found, first, kWebResultsPerPage);
  if (view.rows.empty()) return noResultsPage(view.words);
  view.firstNumber = static_cast<int>(first) + 1;
  view.countText = withThousandsSeparators(static_cast<long long>(found.size()));
  view.timeText = searchTimeText(view.words);
  view.total = static_cast<int>(found.size());
  return renderWebResultsPage(view);
}

std::string webResultsPage(std::vector<Entry> rows, std::string countText, std::string timeText) {
  WebResultsView view;
  view.rows = std::move(rows);
  view.countText = std::move(countText);
  view.timeText = std::move(timeText);
  return renderWebResultsPage(view);
}

}  // namespace netskim::demo
