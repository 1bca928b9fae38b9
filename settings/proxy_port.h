#pragma once

#include <cstdint>
#include <string_view>

namespace netskim {

// The proxy port that a stored port text gives: its leading number (after blanks, with an
// optional sign and decimal part) rounded to the nearest whole number, halves away from zero.
// 0 when the text does not begin with a number or the number is no port from 1 to 65535.
std::uint16_t proxyPortFromText(std::string_view text);

}  // namespace netskim
