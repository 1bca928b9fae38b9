#include "tools/demo-sites/catalogue_site.h"

#include <charconv>
#include <memory>
#include <optional>

#include "tools/demo-sites/catalogue_results_page.h"
#include "tools/demo-sites/corpus_search.h"
#include "tools/demo-sites/downloads_site.h"
#include "tools/site-layouts/query_text.h"

namespace netskim::demo {
using namespace netskim::sites;
namespace {

constexpr std::string_view kProgramFolder = "/program/";
constexpr std::string_view kProgramSuffix = ".html";

std::string_view pathOf(std::string_view target) { return target.substr(0, target.find('?')); }

// N of "/3120-20-0-N-5.html"; nothing for other paths and for N below 1.
std::optional<int> resultPageNumber(std::string_view path) {
  if (path.size() <= kResultsPathPrefix.size() + kResultsPathSuffix.size() ||
      !path.starts_with(kResultsPathPrefix) || !path.ends_with(kResultsPathSuffix)) {
    return std::nullopt;
  }
  const std::string_view digits =
      path.substr(kResultsPathPrefix.size(),
                  path.size() - kResultsPathPrefix.size() - kResultsPathSuffix.size());
  int page = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, page);
  if (error != std::errc() || stop != end || page < 1) return std::nullopt;
  return page;
}

// The program a program page path names: once decoded it ends in "/program/NAME.html",
// whatever host stands before that. Nothing for other paths.
std::optional<std::string> programNameOf(std::string_view path) {
  const std::string decoded = percentDecode(path);
  const std::size_t folder = decoded.rfind(kProgramFolder);
  if (folder == std::string::npos || !decoded.ends_with(kProgramSuffix)) return std::nullopt;
  const std::size_t start = folder + kProgramFolder.size();
  const std::size_t end = decoded.size() - kProgramSuffix.size();
  if (end <= start) return std::nullopt;
  return decoded.substr(start, end - start);
}

}  // namespace

std::string catalogueResponse(const Corpus& corpus, std::string_view catalogueHost,
                              std::string_view downloadsAuthority, const Request& request) {
  const std::string_view path = pathOf(request.target);
  if (const std::optional<int> page = resultPageNumber(path)) {
    const std::string_view qt = queryParameter(request.target, "qt").value_or("");
    return httpResponse(catalogueResultsPage(corpus, qt, *page, catalogueHost));
  }
  if (const std::optional<std::string> name = programNameOf(path)) {
    if (const Entry* entry = findEntry(corpus, *name)) {
      return httpResponse(
          programPage(*entry, downloadFileAddress(downloadsAuthority, entry->name)));
    }
    return httpErrorResponse(404, "Not Found",
                             "The demo software catalogue has no program " + *name + ".");
  }
  if (path == "/redir") {
    const std::string address =
        formDecode(queryParameter(request.target, "destUrl").value_or(""));
    if (address.starts_with("http://")) return httpRedirectResponse(address);
  }
  if (path == "/" || path == "/index.html") return httpResponse(catalogueFrontPage());
  return httpErrorResponse(404, "Not Found", "The demo software catalogue has no page " +
                                                 std::string(path) + ".");
}

SiteHandler catalogueSite(Corpus corpus, std::string catalogueHost,
                          AuthoritySource downloadsAuthority) {
  auto shared = std::make_shared<const Corpus>(std::move(corpus));
  return [shared, catalogueHost = std::move(catalogueHost),
          downloadsAuthority = std::move(downloadsAuthority)](const Request& request) {
    return catalogueResponse(*shared, catalogueHost, downloadsAuthority(), request);
  };
}

}  // namespace netskim::demo
