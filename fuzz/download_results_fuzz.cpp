// Feeds arbitrary bytes to the catalogue's results parser and to the link resolution's cuts,
// and checks what holds for every page: rows and links paired and bounded, every field cut
// from the page, every link from a redirect anchor, and an address with its escapes decoded.
#include "field_checks.h"
#include "search/downloads/download_link.h"
#include "search/downloads/download_results.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kRedirect = "/redir?";

using netskim::fuzz::require;
using netskim::fuzz::requireCut;

void checkResults(std::string_view page, const netskim::DownloadResults& results) {
  require(results.changed == !page.empty());
  require(results.rows.size() == results.links.size());
  require(results.rows.size() <= static_cast<std::size_t>(netskim::kMostDownloadRows));
  if (results.showNoSoftwareFound) require(results.rows.empty() && !results.pageLimit);
  requireCut(page, results.foundCount);
  for (std::size_t i = 0; i < results.rows.size(); ++i) {
    const netskim::DownloadRow& row = results.rows[i];
    for (const std::string* field : {&row.name, &row.description, &row.os, &row.size,
                                     &row.licence, &results.links[i]})
      requireCut(page, *field);
    const std::string& link = results.links[i];
    require(link.starts_with(kRedirect) || kRedirect.starts_with(link));
    (void)netskim::linkRequestPath(link);
  }
  if (results.pageLimit) {
    const netskim::PageLimit& limit = *results.pageLimit;
    require(limit.enableSlider);
    if (limit.sliderMaximum)
      require(*limit.sliderMaximum >= 1 && *limit.sliderMaximum <= 9 &&
              limit.pages == *limit.sliderMaximum);
    else
      require(limit.pages == 13);
  }
}

void checkAddress(std::string_view page) {
  const std::optional<std::string> address = netskim::downloadAddress(page);
  if (!address) return;
  require(!address->empty() && address->size() <= page.size());
  require(address->find("%3A") == std::string::npos && address->find("%2F") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  checkResults(page, netskim::parseDownloadResults(page));
  checkAddress(page);
  return 0;
}
