#include "search/web/web_results.h"

#include "net/find_replace.h"

namespace netskim {
namespace {

constexpr std::string_view kResultStart = "<p><a";
// The link target begins after "<p><a href=".
constexpr PagePosition kLinkTargetOffset = 11;
constexpr std::string_view kCountAfterAbout = "</b> of about <b>";
constexpr std::string_view kCountAfterOf = "</b> of <b>";
constexpr int kResultsPerPage = 30;

void readResult(const PageReader& page, PagePosition linkStart, PagePosition resultEnd,
                WebResults& results) {
  const PagePosition linkEnd = page.find(">", linkStart, resultEnd);
  if (linkEnd == 0) return;
  std::string_view address = page.field(linkStart, linkEnd);
  if (!address.starts_with("http")) {
    const PagePosition from = page.find("http", linkStart, resultEnd);
    const PagePosition to = page.find("&e=", linkStart, resultEnd);
    if (from == 0 || to == 0 || to < from) return;
    address = page.field(from, to);
  }
  const PagePosition titleEnd = page.find("</a>", linkEnd, resultEnd);
  if (titleEnd == 0) return;
  const std::string_view rawTitle = page.field(linkEnd + 1, titleEnd);

  results.linkStarts.push_back(linkStart);
  results.rawTitles.emplace_back(rawTitle);
  results.rows.push_back(
      {std::string(address), FindReplace(FindReplace(rawTitle, "<b>", ""), "</b>", "")});
}

// The found count and, after it, the search time. False when the page gives no count.
bool readCountAndTime(const PageReader& page, WebResults& results) {
  PagePosition countStart = 0;
  if (const PagePosition about = page.find(kCountAfterAbout)) {
    countStart = about + static_cast<PagePosition>(kCountAfterAbout.size());
  } else if (const PagePosition of = page.find(kCountAfterOf)) {
    countStart = of + static_cast<PagePosition>(kCountAfterOf.size());
  } else {
    return false;
  }
  const PagePosition countEnd = page.find("</b>", countStart);
  if (countEnd == 0) return false;
  results.foundCount = page.field(countStart, countEnd);

  results.searchTime = kNoSearchTime;
  const PagePosition bold = page.find("<b>", countEnd);
  if (bold == 0) return true;
  const PagePosition timeStart = bold + 3;
  const PagePosition timeEnd = page.find("</b>", timeStart);
  if (timeEnd == 0) return true;
  results.searchTime = std::string(page.field(timeStart, timeEnd)) + " Second/s";
  return true;
}

}  // namespace

WebResults parseWebResults(std::string_view pageText) {
  WebResults results;
  if (pageText.empty()) return results;
  results.changed = true;

  const PageReader page(pageText);
  PagePosition resultStart = page.find(kResultStart);
  if (resultStart == 0) {
    results.foundCount = "0";
    results.searchTime = kNoSearchTime;
    results.showNoSiteFound = true;
    return results;
  }
  while (resultStart != 0) {
    const PagePosition next = page.find(kResultStart, resultStart + 1);
    const PagePosition resultEnd = next != 0 ? next : page.length() + 1;
    readResult(page, resultStart + kLinkTargetOffset, resultEnd, results);
    resultStart = next;
  }

  if (!readCountAndTime(page, results)) {
    results.foundCount = "0";
    results.searchTime = kNoSearchTime;
    results.pageLimit = PageLimit::onePage();
    return results;
  }
  results.pageLimit = pageLimitFromCount(results.foundCount, kResultsPerPage);
  return results;
}

}  // namespace netskim
