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
  const std::optional<PagePosition> linkEnd = page.find(">", linkStart, resultEnd);
  if (!linkEnd) return;
  std::string_view address = page.field(linkStart, *linkEnd);
  if (!address.starts_with("http")) {
    const std::optional<PagePosition> from = page.find("http", linkStart, resultEnd);
    const std::optional<PagePosition> to = page.find("&e=", linkStart, resultEnd);
    if (!from || !to || *to < *from) return;
    address = page.field(*from, *to);
  }
  const std::optional<PagePosition> titleEnd = page.find("</a>", *linkEnd, resultEnd);
  if (!titleEnd) return;
  const std::string_view rawTitle = page.field(*linkEnd + 1, *titleEnd);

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
  const std::optional<PagePosition> about = page.find(kAbout);
  if (!about) return {};
  const std::optional<PagePosition> countEnd = page.find("</b>", *about + kAbout.size());
  if (!countEnd || page.find(kStart, *countEnd, *countEnd + kStart.size()) != countEnd) return {};
  const PagePosition from = *countEnd + kStart.size();
  const std::optional<PagePosition> to = page.find(kEnd, from, from + kLongest + kEnd.size());
  if (!to || *to == from) return {};
  const std::string_view number = page.field(from, *to);
  if (number.find_first_not_of("0123456789,") != std::string_view::npos) return {};
  return std::string(number);
}

}  // namespace

WebResults parseWebResults(std::string_view pageText) {
  WebResults results;
  if (pageText.empty()) return results;
  results.changed = true;

  const PageReader page(pageText);
  std::optional<PagePosition> resultStart = page.find(kResultStart);
  if (!resultStart) {
    results.foundCount = kNoFoundCount;
    results.searchTime = kNoSearchTime;
    results.showNoSiteFound = true;
    return results;
  }
  while (resultStart && results.rows.size() < static_cast<std::size_t>(kMostRowsPerPage)) {
    const std::optional<PagePosition> next = page.find(kResultStart, *resultStart + 1);
    readResult(page, *resultStart + kLinkTargetOffset, next.value_or(page.length()), results);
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
