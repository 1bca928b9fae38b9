#pragma once

#include <string>
#include <string_view>

namespace netskim {

// An address as a list shows it, cut in three: what stands before the host (the scheme, "//"
// and any user part), the host, and what follows it (port, path, query, fragment). An address
// without "//" after its scheme, or without a scheme, has no host: all of it follows.
struct AddressParts {
  std::string_view beforeHost;
  std::string_view host;
  std::string_view afterHost;
};
AddressParts splitAddressHost(std::string_view address);

// Whether a character beyond ASCII may show as itself in an address: not a control, a blank,
// an invisible or bidi control, a stand-in for a delimiter ("/", "?", "#", ".", ...), a padlock,
// a noncharacter, a private one or the replacement character.
bool showsInAddress(char32_t character);

// The path, query or fragment as a person reads it (UTF-8 in, UTF-8 out): each percent-encoded
// UTF-8 character that showsInAddress allows is decoded; an escape of ASCII, of bytes that are
// not UTF-8 and of characters it does not allow stays as it is, and such a character written
// raw is shown percent-encoded.
std::string readablePercentEscapes(std::string_view text);

}  // namespace netskim
