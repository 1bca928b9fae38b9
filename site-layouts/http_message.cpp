#include "site-layouts/http_message.h"

#include "site-layouts/html_text.h"
#include "site-layouts/query_text.h"

namespace netskim::sites {
namespace {

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Drops a ":port" from "host:port"; bracketed IPv6 literals keep their colons.
std::string_view withoutPort(std::string_view authority) {
  const std::size_t colon = authority.rfind(':');
  if (colon == std::string_view::npos) return authority;
  const std::size_t bracket = authority.rfind(']');
  if (bracket != std::string_view::npos && bracket > colon) return authority;
  return authority.substr(0, colon);
}

// The next line of `rest` without its line end; `rest` moves past it.
std::string_view takeLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string hostHeader(const std::vector<std::string_view>& headerLines) {
  for (const std::string_view line : headerLines) {
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos &&
        lowerAscii(trimBlanks(line.substr(0, colon))) == "host") {
      return std::string(trimBlanks(line.substr(colon + 1)));
    }
  }
  return {};
}

// Every page is written in UTF-8, which plain ASCII is too.
constexpr std::string_view kHtml = "text/html; charset=utf-8";

std::string response(std::string_view statusLine, std::string_view extraHeaders,
                     std::string_view body, std::string_view contentType = kHtml) {
  std::string text = "HTTP/1.1 ";
  text += statusLine;
  text += "\r\nServer: netskim-demo-sites\r\nContent-Type: ";
  text += contentType;
  text += "\r\n";
  text += extraHeaders;
  text += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  text += body;
  return text;
}

}  // namespace

std::optional<std::size_t> requestHeadLength(std::string_view received) {
  // The first line end followed at once by another one ends the head.
  for (std::size_t newline = received.find('\n'); newline != std::string_view::npos;
       newline = received.find('\n', newline + 1)) {
    std::size_t next = newline + 1;
    if (next < received.size() && received[next] == '\r') ++next;
    if (next < received.size() && received[next] == '\n') return next + 1;
  }
  return std::nullopt;
}

std::optional<RequestHead> readRequestHead(std::string_view head) {
  std::string_view rest = head;
  const std::string_view requestLine = takeLine(rest);
  const std::size_t first = requestLine.find(' ');
  const std::size_t second =
      first == std::string_view::npos ? first : requestLine.find(' ', first + 1);
  if (second == std::string_view::npos ||
      requestLine.find(' ', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  RequestHead read;
  read.method = requestLine.substr(0, first);
  read.target = requestLine.substr(first + 1, second - first - 1);
  read.version = requestLine.substr(second + 1);
  while (!rest.empty()) {
    const bool ended = rest.find('\n') != std::string_view::npos;
    const std::string_view line = takeLine(rest);
    if (line.empty()) {
      read.complete = ended;
      break;
    }
    read.headerLines.push_back(line);
  }
  return read;
}

std::optional<Request> parseRequestHead(std::string_view head) {
  const std::optional<RequestHead> read = readRequestHead(head);
  if (!read || read->version.substr(0, 5) != "HTTP/" || read->target.empty()) return std::nullopt;

  Request request;
  request.method = read->method;
  std::string_view target = read->target;
  std::string host;
  if (lowerAscii(target.substr(0, 7)) == "http://") {
    target.remove_prefix(7);
    const std::size_t pathStart = target.find_first_of("/?");
    host = target.substr(0, pathStart);
    target = pathStart == std::string_view::npos ? std::string_view() : target.substr(pathStart);
  } else {
    host = hostHeader(read->headerLines);
  }
  request.host = lowerAscii(withoutPort(host));
  if (request.host.empty()) return std::nullopt;
  request.target = target.empty() || target.front() != '/' ? "/" + std::string(target)
                                                           : std::string(target);
  return request;
}

std::string httpResponse(std::string_view body) { return response("200 OK", "", body); }

std::string httpResponse(std::string_view body, std::string_view contentType) {
  return response("200 OK", "", body, contentType);
}

std::string httpDownloadResponse(std::string_view body, std::string_view fileName) {
  std::string name;
  for (const char c : fileName) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && c != '"' && c != '\\') name += c;
  }
  return response("200 OK", "Content-Disposition: attachment; filename=\"" + name + "\"\r\n", body,
                  "text/plain; charset=ISO-8859-1");
}

std::string httpErrorResponse(int status, std::string_view reason, std::string_view detail) {
  const std::string title = std::to_string(status) + " " + std::string(reason);
  const std::string body = "<html><head><title>" + title + "</title></head>\n<body>\n<h1>" +
                           title + "</h1>\n<div>" + htmlEscape(detail) + "</div>\n</body></html>\n";
  return response(title, "", body);
}

std::string httpRedirectResponse(std::string_view location) {
  // A control byte in the address must not end the header line early.
  std::string target;
  for (const char c : location) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) target += c;
  }
  const std::string escaped = htmlEscape(target);
  const std::string body = "<html><head><title>302 Found</title></head>\n<body>\n"
                           "<h1>302 Found</h1>\n<div>The page has moved to <a href=\"" +
                           escaped + "\">" + escaped + "</a>.</div>\n</body></html>\n";
  return response("302 Found", "Location: " + target + "\r\n", body);
}

}  // namespace netskim::sites
