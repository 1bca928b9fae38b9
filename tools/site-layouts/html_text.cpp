#include "tools/site-layouts/html_text.h"

#include <algorithm>
#include <cstddef>

#include "tools/site-layouts/query_text.h"

namespace netskim::sites {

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

}  // namespace netskim::sites
