#pragma once
// The server's side of an HTTP/1.1 exchange, for the demo sites and the gateway: reading a
// request head and writing responses. Every response asks for the connection to be closed; the
// close ends the response.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netskim::sites {

// A request as the sites see it.
struct Request {
  std::string method;  // "GET"
  std::string host;    // lower case, without a port
  std::string target;  // origin form: path and query ("/search?q=debian")
  bool operator==(const Request&) const = default;
};

// The length of the request head including the empty line that ends it ("\r\n\r\n", or a bare
// "\n\n" from hand-typed requests), or nothing while the head is not complete.
std::optional<std::size_t> requestHeadLength(std::string_view received);

// A request head cut into its parts, each a view into the head's text.
struct RequestHead {
  std::string_view method;   // "GET", or empty
  std::string_view target;   // "http://a.org/x", "/x", "a.org:443", or empty
  std::string_view version;  // "HTTP/1.1", or whatever stands last on the request line
  std::vector<std::string_view> headerLines;  // without their line ends, as they came
  bool complete = false;  // a line feed ended the empty line that ends the head
  bool operator==(const RequestHead&) const = default;
};

// Cuts a request head into lines at line feeds (one carriage return before a line feed goes with
// it) up to its first empty line, or its end, and the request line at its blanks. Nothing when
// the request line has not exactly two blanks. What each part must hold is for the reader of the
// request to say.
std::optional<RequestHead> readRequestHead(std::string_view head);

// Reads a request head. The request line may carry an absolute target
// ("GET http://www.google.com/search?q=x HTTP/1.1", as sent to a proxy), whose host then wins,
// or an origin-form one ("GET /search?q=x HTTP/1.1") whose host comes from the Host header
// (any letter case). Nothing when the request line is not "METHOD TARGET HTTP/x.y" or no host is
// named.
std::optional<Request> parseRequestHead(std::string_view head);

// A complete "200 OK" response carrying `body` as HTML in UTF-8 ("charset=utf-8").
std::string httpResponse(std::string_view body);
// The same for a body of another type ("image/svg+xml").
std::string httpResponse(std::string_view body, std::string_view contentType);

// A "200 OK" response carrying `body` as a plain-text file that the browser saves under
// `fileName` ("Content-Disposition: attachment"). Quotes, backslashes and control bytes are
// left out of the name.
std::string httpDownloadResponse(std::string_view body, std::string_view fileName);

// A response with the given status ("404", "Not Found") and a small page saying so and `detail`.
std::string httpErrorResponse(int status, std::string_view reason, std::string_view detail);

// A "302 Found" response sending the client on to `location`.
std::string httpRedirectResponse(std::string_view location);

}  // namespace netskim::sites
