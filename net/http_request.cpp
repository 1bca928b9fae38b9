#include "net/http_request.h"

namespace netskim {

std::string requestLine(std::string_view host, std::string_view pathAndQuery, bool viaProxy) {
  std::string line = "GET ";
  if (viaProxy) {
    line += "http://";
    line += host;
  }
  line += pathAndQuery;
  line += " HTTP/1.1";
  return line;
}

std::string frameRequest(std::string_view host, std::string_view pathAndQuery, bool viaProxy,
                         HeaderStyle style) {
  const bool page = style == HeaderStyle::PageCheck;
  std::string request = requestLine(host, pathAndQuery, viaProxy);
  request += "\r\n";
  request += page ? "Host: " : "HOST: ";
  request += host;
  request += "\r\n";
  request += viaProxy ? "Proxy-Connection: close\r\n" : "Connection: close\r\n";
  if (!page) request += "User-Agent: Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n";
  request += page ? "Accept: */*\r\n" : "ACCEPT: */*\r\n";
  request += "\r\n";
  return request;
}

std::string_view responseBody(std::string_view response) {
  const size_t end = response.find("\r\n\r\n");
  if (end == std::string_view::npos) return response;
  return response.substr(end + 4);
}

}  // namespace netskim
