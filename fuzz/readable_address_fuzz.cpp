// Feeds arbitrary bytes to the readable address: the three parts of an address are the
// address, and its path as shown is UTF-8 holding only characters that may show.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/readable_address.h"

namespace {

using namespace netskim;

void check(bool holds) {
  if (!holds) __builtin_trap();
}

// The next character of well-formed UTF-8 at `i`, or none.
bool nextCharacter(std::string_view text, std::size_t& i, char32_t& character) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (i + length > text.size()) return false;
  character = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k)
    character = (character << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  i += length;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const AddressParts parts = splitAddressHost(text);
  check(parts.beforeHost.size() + parts.host.size() + parts.afterHost.size() == text.size());
  check(text.starts_with(parts.beforeHost) && text.ends_with(parts.afterHost));

  const std::string shown = readablePercentEscapes(text);
  // Every character beyond ASCII in what is shown may show; all else was escaped.
  for (std::size_t i = 0; i < shown.size();) {
    char32_t character = 0;
    check(nextCharacter(shown, i, character));
    check(character < 0x80 || showsInAddress(character));
  }
  // The shown text never grows by more than escaping every byte would.
  check(shown.size() <= 3 * text.size());
  return 0;
}
