#include "search/web/web_results.h"

#include "net/find_replace.h"

#include <algorithm>

namespace netskim {
namespace {

constexpr std::string_view kResultStart = "<p><a";
// The link target begins after "<p><a href=".
constexpr PagePosition kLinkTargetOffset = 11;
constexpr std::string_view kCountAfterAbout = "</b> of about <b>";
constexpr std::string_view kCountAfterOf = "</b> of <b>";
constexpr int kResultsPerPage = 30;
// With this many pages or more the parser leaves the slider's maximum alone: the paging
// window moves on by itself.
constexpr int kPagesOfFirstWindow = 9;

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

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
}

// ceil(number / divisor) for a number of any length in decimal digits, so that no count a
// page can write overflows.
std::string divideRoundingUp(std::string_view digits, int divisor) {
  std::string quotient;
  int rest = 0;
  for (const char c : digits) {
    rest = rest * 10 + (c - '0');
    const char digit = static_cast<char>('0' + rest / divisor);
    rest %= divisor;
    if (!quotient.empty() || digit != '0') quotient.push_back(digit);
  }
  if (rest == 0) return quotient.empty() ? "0" : quotient;
  auto it = quotient.rbegin();
  for (; it != quotient.rend() && *it == '9'; ++it) *it = '0';
  if (it == quotient.rend()) {
    quotient.insert(quotient.begin(), '1');
  } else {
    ++*it;
  }
  return quotient;
}

// The page limit and the slider from the found count, 30 results to a result page.
void setPageLimit(std::string_view foundCount, WebResults& results) {
  std::string total = FindReplace(foundCount, ",", "");
  if (!allDigits(total)) {
    results.pageLimit = "1";
    return;
  }
  total.erase(0, std::min(total.find_first_not_of('0'), total.size()));
  if (total.size() < 3 && (total.empty() || std::stoi(total) < kResultsPerPage)) {
    results.pageLimit = "1";
    return;
  }
  std::string pages = divideRoundingUp(total, kResultsPerPage);
  // Only a page limit of one or two digits can be below the first window's size.
  const int fewPages = pages.size() <= 2 ? std::stoi(pages) : kPagesOfFirstWindow;
  results.enableSlider = fewPages != 1;
  if (fewPages < kPagesOfFirstWindow) results.sliderMaximum = fewPages;
  results.pageLimit = std::move(pages);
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
    results.pageLimit = "1";
    return results;
  }
  setPageLimit(results.foundCount, results);
  return results;
}

}  // namespace netskim
