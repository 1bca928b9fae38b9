#include "tools/gateway/layout_text.h"

#include <algorithm>
#include <cctype>

namespace netskim::gateway {
namespace {

// Where a thumbnail starts, wherever it stands in an image result page.
constexpr std::string_view kThumbnailMarker = "src=/images?q=tbn";

bool needsEncoding(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`' ||
         c == ';';
}

}  // namespace

std::string layoutAddress(std::string_view address) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (std::none_of(address.begin(), address.end(),
                   [](char c) { return needsEncoding(static_cast<unsigned char>(c)); })) {
    return std::string(address);
  }
  std::string written;
  written.reserve(address.size());
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (needsEncoding(byte)) {
      written += '%';
      written += kHex[byte >> 4];
      written += kHex[byte & 0x0F];
    } else {
      written += c;
    }
  }
  return written;
}

std::string layoutText(std::string_view text, std::size_t maxLength) {
  if (text.size() <= maxLength && text.find_first_of("<>") == std::string_view::npos) {
    return std::string(text);
  }
  std::string written;
  written.reserve(std::min(text.size(), maxLength + 3));
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == maxLength) {
      written += "...";
      break;
    }
    if (text[i] == '<') {
      written += '\xAB';
    } else if (text[i] == '>') {
      written += '\xBB';
    } else {
      written += text[i];
    }
  }
  return written;
}

std::string withCapitalFirst(std::string text, std::string_view word) {
  if (word.empty() || word[0] < 'a' || word[0] > 'z') return text;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
    text[at] = static_cast<char>(text[at] - 'a' + 'A');
  }
  return text;
}

std::string withEscapedFirst(std::string address, std::string_view word) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (word.empty()) return address;
  for (std::size_t at = address.find(word); at != std::string::npos; at = address.find(word, at)) {
    const auto byte = static_cast<unsigned char>(address[at]);
    address.replace(at, 1, {'%', kHex[byte >> 4], kHex[byte & 0x0F]});
  }
  return address;
}

std::string fileRowText(std::string text) {
  for (const std::string_view word : {"class", "not found", "dir&gt;"})
    text = withCapitalFirst(std::move(text), word);
  return text;
}

std::string fileRowAddress(std::string address) {
  return withEscapedFirst(std::move(address), "class");
}

std::string imageCellText(std::string text) {
  return withCapitalFirst(std::move(text), kThumbnailMarker);
}

std::string imageCellAddress(std::string address) {
  return withEscapedFirst(std::move(address), kThumbnailMarker);
}

std::string hostOf(std::string_view address) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (address.size() > scheme.size()) {
      bool same = true;
      for (std::size_t i = 0; i < scheme.size() && same; ++i) {
        same = std::tolower(static_cast<unsigned char>(address[i])) == scheme[i];
      }
      if (!same) continue;
      const std::string_view rest = address.substr(scheme.size());
      std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
      if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) {
        host = host.substr(at + 1);
      }
      return std::string(host.substr(0, host.find(':')));
    }
  }
  return {};
}

}  // namespace netskim::gateway
