#include "search/web/web_results.h"

#include "search/find_replace.h"

#include <utility>

namespace netskim {
namespace {

constexpr std::string_view kResultStart = "<p><a";
// The link target begins after "<p><a href=".
constexpr PagePosition kLinkTargetOffset = 11;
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
      {std::string(address),
       replaceUntilSettled(replaceUntilSettled(rawTitle, "<b>", ""), "</b>", "")});
}

// ", <i>N</i> so far" right after the count of "of about": N, digits and separators; empty
// when the page says no such thing.
std::string cameSoFar(const PageReader& page) {
  constexpr std::string_view kAbout = "</b> of about <b>";
  constexpr std::string_view kStart = "</b>, <i>";
  constexpr std::string_view kEnd = "</i> so far";
  constexpr PagePosition kLongest = 32;
  const auto length = [](std::string_view anchor) {
    return static_cast<PagePosition>(anchor.size());
  };
  const PagePosition about = page.find(kAbout);
  if (about == 0) return {};
  const PagePosition countEnd = page.find("</b>", about + length(kAbout));
  if (countEnd == 0 || page.find(kStart, countEnd, countEnd + length(kStart) + 1) != countEnd)
    return {};
  const PagePosition from = countEnd + length(kStart);
  const PagePosition to = page.find(kEnd, from, from + kLongest + length(kEnd));
  if (to == 0 || to == from) return {};
  const std::string_view number = page.field(from, to);
  if (number.find_first_not_of("0123456789,") != std::string_view::npos) return {};
  return std::string(number);
}

}  // namespace

WebResults parseWebResults(std::string_view pageText) {
  WebResults results;
  if (pageText.empty()) return results;
  results.changed = true;

  const PageReader page(pageText);
  PagePosition resultStart = page.find(kResultStart);
  if (resultStart == 0) {
    results.foundCount = kNoFoundCount;
    results.searchTime = kNoSearchTime;
    results.showNoSiteFound = true;
    return results;
  }
  while (resultStart != 0 && results.rows.size() < static_cast<std::size_t>(kMostRowsPerPage)) {
    const PagePosition next = page.find(kResultStart, resultStart + 1);
    const PagePosition resultEnd = next != 0 ? next : page.length() + 1;
    readResult(page, resultStart + kLinkTargetOffset, resultEnd, results);
    resultStart = next;
  }

  ResultCount count = readResultCount(page, kResultsPerPage);
  results.foundCount = std::move(count.foundCount);
  results.searchTime = std::move(count.searchTime);
  results.pageLimit = std::move(count.pageLimit);
  results.cameSoFar = cameSoFar(page);
  return results;
}

}  // namespace netskim
