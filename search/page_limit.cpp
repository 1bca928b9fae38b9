#include "search/page_limit.h"

#include "search/find_replace.h"

#include <algorithm>

namespace netskim {
namespace {

// With this many pages or more the slider's maximum is left alone: the paging window moves on
// by itself.
constexpr int kPagesOfFirstWindow = 9;

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
}

// ceil(number / divisor) for a number of any length in decimal digits.
std::string divideRoundingUp(std::string_view digits, int divisor) {
  std::string quotient;
  long long rest = 0;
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

// The number of a short digit text, or `beyond` when it has more digits than that could be.
int smallNumber(std::string_view digits, int beyond) {
  if (digits.size() > 9) return beyond;
  return std::min(std::stoi(std::string(digits)), beyond);
}

}  // namespace

PageLimit pageLimitFromCount(std::string_view countText, int resultsPerPage) {
  std::string total = replaceUntilSettled(countText, ",", "");
  if (!allDigits(total)) return PageLimit::onePage();
  total.erase(0, std::min(total.find_first_not_of('0'), total.size()));
  if (total.empty() || smallNumber(total, resultsPerPage) < resultsPerPage)
    return PageLimit::onePage();

  PageLimit limit;
  limit.text = divideRoundingUp(total, resultsPerPage);
  const int pages = smallNumber(limit.text, kPagesOfFirstWindow);
  limit.enableSlider = pages != 1;
  if (pages < kPagesOfFirstWindow) limit.sliderMaximum = pages;
  return limit;
}

}  // namespace netskim
