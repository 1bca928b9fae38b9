#pragma once

#include <string>
#include <string_view>

// The User-Agent line every search socket sends, as the tests expect it byte for byte.
inline constexpr char kUserAgentLine[] =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n";

// What follows a search socket's path and query: the protocol, the host line, the close line
// of the route, the User-Agent and accept lines and the empty line.
inline std::string searchRequestHeaders(std::string_view host, bool viaProxy) {
  return " HTTP/1.1\r\nHOST: " + std::string(host) + "\r\n" +
         (viaProxy ? "Proxy-Connection: close\r\n" : "Connection: close\r\n") + kUserAgentLine +
         "ACCEPT: */*\r\n\r\n";
}
