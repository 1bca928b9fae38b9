#pragma once

#include <string>
#include <string_view>

namespace netskim {

// The page check names its header lines in mixed case and sends no User-Agent; every
// search socket writes "HOST:" and "ACCEPT:" in capitals and sends one.
enum class HeaderStyle { Search, PageCheck };

// "GET <path> HTTP/1.1" for a direct connection, the absolute form
// "GET http://<host><path> HTTP/1.1" through a proxy.
std::string requestLine(std::string_view host, std::string_view pathAndQuery, bool viaProxy);

// The whole request: the request line, the host, connection, user-agent and accept lines and
// the empty line, each ended by CR LF.
std::string frameRequest(std::string_view host, std::string_view pathAndQuery, bool viaProxy,
                         HeaderStyle style);

// The body of a response: everything after the first CR LF CR LF. A response without one
// (a connection closed inside the header block, a server that sends no headers) is handed
// over whole.
std::string_view responseBody(std::string_view response);

}  // namespace netskim
