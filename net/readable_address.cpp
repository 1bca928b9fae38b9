#include "net/readable_address.h"

#include <array>
#include <optional>

namespace netskim {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Characters an address never shows as themselves, as the browsers keep them encoded.
constexpr std::array kHidden = {
    // C1 controls, the no-break space and the soft hyphen.
    Range{0x80, 0xA0}, Range{0xAD, 0xAD},
    // Combining marks that strike through the character before them, like a slash.
    Range{0x334, 0x338}, Range{0x34F, 0x34F}, Range{0x20D2, 0x20D3}, Range{0x20E5, 0x20E6},
    // The Arabic letter mark, Armenian full stop and colon, Arabic percent and full stop.
    Range{0x61C, 0x61C}, Range{0x589, 0x589}, Range{0x66A, 0x66A}, Range{0x6D4, 0x6D4},
    // Hangul fillers, Khmer and Mongolian invisible ones.
    Range{0x115F, 0x1160}, Range{0x1680, 0x1680}, Range{0x17B4, 0x17B5}, Range{0x180B, 0x180F},
    // Blanks, invisible ones, line and paragraph separators and the bidi controls.
    Range{0x2000, 0x200F}, Range{0x2024, 0x2024}, Range{0x2028, 0x202F}, Range{0x2044, 0x2044},
    Range{0x205F, 0x206F},
    // Slashes, backslashes and colons of mathematics and box drawing.
    Range{0x2215, 0x2216}, Range{0x2236, 0x2236}, Range{0x2571, 0x2571}, Range{0x29F5, 0x29F5},
    Range{0x29F8, 0x29F9},
    // The ideographic space and full stop, a vertical kana repeat mark, a Hangul filler.
    Range{0x3000, 0x3000}, Range{0x3002, 0x3002}, Range{0x3033, 0x3033}, Range{0x3164, 0x3164},
    Range{0xA789, 0xA789},
    // Private use, noncharacters, variation selectors.
    Range{0xE000, 0xF8FF}, Range{0xFDD0, 0xFDEF}, Range{0xFE00, 0xFE0F},
    // Small and fullwidth forms of the delimiters.
    Range{0xFE52, 0xFE52}, Range{0xFE55, 0xFE56}, Range{0xFE5F, 0xFE60}, Range{0xFE66, 0xFE66},
    Range{0xFE68, 0xFE68}, Range{0xFE6A, 0xFE6B}, Range{0xFEFF, 0xFEFF}, Range{0xFF03, 0xFF03},
    Range{0xFF05, 0xFF06}, Range{0xFF0E, 0xFF0F}, Range{0xFF1A, 0xFF1A}, Range{0xFF1D, 0xFF1D},
    Range{0xFF1F, 0xFF20}, Range{0xFF3C, 0xFF3C}, Range{0xFF61, 0xFF61}, Range{0xFFA0, 0xFFA0},
    // Interlinear annotation, object replacement and the replacement character.
    Range{0xFFF0, 0xFFFD},
    // Shorthand format controls, musical formatting, padlocks, tags, private planes.
    Range{0x1BCA0, 0x1BCA3}, Range{0x1D173, 0x1D17A}, Range{0x1F50F, 0x1F510},
    Range{0x1F512, 0x1F513}, Range{0xE0000, 0xE0FFF}, Range{0xF0000, 0x10FFFF},
};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte of the escape "%XX" at `at`, if there is one.
std::optional<unsigned char> escapedByte(std::string_view text, std::size_t at) {
  if (at + 3 > text.size() || text[at] != '%') return std::nullopt;
  const int high = hexValue(text[at + 1]);
  const int low = hexValue(text[at + 2]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<unsigned char>(high * 16 + low);
}

// The character a well-formed UTF-8 sequence of `bytes` gives, its lead first, and how many
// bytes it takes; nothing for an overlong form, a surrogate or a bad continuation.
struct Decoded {
  char32_t character;
  std::size_t length;
};
template <typename ByteAt>
std::optional<Decoded> decodeUtf8(std::size_t available, ByteAt byteAt) {
  const unsigned char lead = *byteAt(0);
  std::size_t length = 0;
  char32_t character = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return std::nullopt;
  }
  if (available < length) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const std::optional<unsigned char> next = byteAt(k);
    if (!next || *next < (k == 1 ? low : 0x80) || *next > (k == 1 ? high : 0xBF))
      return std::nullopt;
    character = (character << 6) | (*next & 0x3F);
  }
  return Decoded{character, length};
}

void appendEscape(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += '%';
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

bool isSchemeCharacter(char c, bool first) {
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (first) return letter;
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

bool showsInAddress(char32_t character) {
  if (character < 0x80 || character > 0x10FFFF) return false;
  if (character >= 0xD800 && character <= 0xDFFF) return false;
  if ((character & 0xFFFE) == 0xFFFE) return false;
  for (const Range& range : kHidden)
    if (character >= range.first && character <= range.last) return false;
  return true;
}

AddressParts splitAddressHost(std::string_view address) {
  std::size_t at = 0;
  while (at < address.size() && isSchemeCharacter(address[at], at == 0)) ++at;
  const bool scheme = at > 0 && at < address.size() && address[at] == ':';
  const std::size_t slashes = scheme ? at + 1 : 0;
  if (address.substr(slashes, 2) != "//") return {{}, {}, address};
  const std::size_t authorityStart = slashes + 2;
  std::size_t authorityEnd = address.find_first_of("/?#", authorityStart);
  if (authorityEnd == std::string_view::npos) authorityEnd = address.size();
  const std::string_view authority = address.substr(authorityStart, authorityEnd - authorityStart);
  const std::size_t user = authority.rfind('@');
  const std::size_t hostStart = authorityStart + (user == std::string_view::npos ? 0 : user + 1);
  std::size_t hostEnd = authorityEnd;
  // An IPv6 address in brackets is no name: its colons are no port.
  if (hostStart < authorityEnd && address[hostStart] != '[') {
    const std::size_t colon = address.find(':', hostStart);
    if (colon < authorityEnd) hostEnd = colon;
  } else {
    hostEnd = hostStart;
  }
  return {address.substr(0, hostStart), address.substr(hostStart, hostEnd - hostStart),
          address.substr(hostEnd)};
}

std::string readablePercentEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto raw = static_cast<unsigned char>(text[i]);
    const std::optional<unsigned char> escaped = escapedByte(text, i);
    if (escaped && *escaped >= 0x80) {
      const std::optional<Decoded> decoded =
          decodeUtf8(text.size() - i, [&](std::size_t k) -> std::optional<unsigned char> {
            return escapedByte(text, i + 3 * k);
          });
      if (decoded && showsInAddress(decoded->character)) {
        for (std::size_t k = 0; k < decoded->length; ++k)
          out += static_cast<char>(*escapedByte(text, i + 3 * k));
      } else {
        // The lead alone: what follows is looked at as it stands.
        const std::size_t kept = decoded ? 3 * decoded->length : 3;
        out.append(text.substr(i, kept));
        i += kept;
        continue;
      }
      i += 3 * decoded->length;
    } else if (raw >= 0x80) {
      const std::optional<Decoded> decoded =
          decodeUtf8(text.size() - i, [&](std::size_t k) -> std::optional<unsigned char> {
            return static_cast<unsigned char>(text[i + k]);
          });
      const std::size_t length = decoded ? decoded->length : 1;
      if (decoded && showsInAddress(decoded->character)) {
        out.append(text.substr(i, length));
      } else {
        for (std::size_t k = 0; k < length; ++k)
          appendEscape(out, static_cast<unsigned char>(text[i + k]));
      }
      i += length;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace netskim
