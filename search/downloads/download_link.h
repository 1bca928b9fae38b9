#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace netskim {

// The request path that resolves a row's redirect link on the catalogue: the tail of the link
// after its first "%2F" put in place of every "redir" in it, so that "/redir?PARAMETERS" asks
// for "/TAIL?PARAMETERS". Each "redir" of the link is replaced once: a tail from the page that
// holds "redir", or that builds it anew with its neighbours, cannot make the replacing endless.
// A link without "%2F" is asked for as it stands.
std::string linkRequestPath(std::string_view link);

// The download address a catalogue's program page gives: after "newlocation = " and the one
// character after it (the quote), up to two characters before the first ";" from there (the
// quote and a blank), with every "%3A" made ":" and every "%2F" made "/". Nothing when the page
// gives no address: no anchor, no ";" after it, or nothing between them once cut.
std::optional<std::string> downloadAddress(std::string_view programPage);

// What is opened when the program page gives no address: the catalogue's home page.
std::string catalogueHomePage(std::string_view catalogueHost);

}  // namespace netskim
