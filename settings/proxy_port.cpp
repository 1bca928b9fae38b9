#include "settings/proxy_port.h"

#include <cstddef>

namespace netskim {
namespace {

constexpr unsigned kHighestPort = 65535;
// Past this the whole part is no port whatever follows; counting stops there so that a long
// run of digits cannot overflow.
constexpr unsigned kTooLarge = kHighestPort + 1;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::uint16_t proxyPortFromText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  bool anyDigit = false;
  unsigned whole = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    anyDigit = true;
    if (whole < kTooLarge) whole = whole * 10 + static_cast<unsigned>(text[i] - '0');
  }
  // Only the first decimal decides the rounding.
  bool roundUp = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && isDigit(text[i])) {
      anyDigit = true;
      roundUp = text[i] >= '5';
    }
  }
  if (!anyDigit) return 0;

  const unsigned port = whole + (roundUp ? 1 : 0);
  // A negative number rounds to 0 at best, which is no port either.
  if (negative || port == 0 || port > kHighestPort) return 0;
  return static_cast<std::uint16_t>(port);
}

}  // namespace netskim
