#include "search/downloads/download_link.h"

#include "search/find_replace.h"

namespace netskim {
namespace {

constexpr std::string_view kEscapedSlash = "%2F";
constexpr std::string_view kAnchor = "newlocation = ";

}  // namespace

std::string linkRequestPath(std::string_view link) {
  const std::size_t slash = link.find(kEscapedSlash);
  if (slash == std::string_view::npos) return std::string(link);
  return replaceAll(link, "redir", link.substr(slash + kEscapedSlash.size()));
}

std::optional<std::string> downloadAddress(std::string_view programPage) {
  const std::size_t anchor = programPage.find(kAnchor);
  if (anchor == std::string_view::npos) return std::nullopt;
  // The character right after the anchor (the opening quote) is skipped.
  const std::size_t start = anchor + kAnchor.size() + 1;
  const std::size_t semicolon = programPage.find(';', start);
  if (semicolon == std::string_view::npos || semicolon <= start + 2) return std::nullopt;
  // The two characters before ";" (the closing quote and a blank) are not part of it.
  const std::string_view address = programPage.substr(start, semicolon - 2 - start);
  return replaceUntilSettled(replaceUntilSettled(address, "%3A", ":"), "%2F", "/");
}

std::string catalogueHomePage(std::string_view catalogueHost) {
  return "http://" + std::string(catalogueHost);
}

}  // namespace netskim
