// The web results parser and the page reader on arbitrary bytes: besides not crashing, the
// answer must hang together (aligned lists, fields from inside the page, a page limit that
// is a number).
#include "field_checks.h"
#include "search/page_reader.h"
#include "search/web/web_results.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

using netskim::fuzz::require;
using netskim::fuzz::requireCut;

void checkResults(std::string_view page, const netskim::WebResults& results) {
  require(results.changed == !page.empty());
  require(results.linkStarts.size() == results.rows.size());
  require(results.rows.size() <= static_cast<size_t>(netskim::kMostRowsPerPage));
  require(results.rawTitles.size() == results.rows.size());
  for (size_t i = 0; i < results.rows.size(); ++i) {
    require(results.linkStarts[i] < page.size());
    requireCut(page, results.rows[i].address);
    requireCut(page, results.rawTitles[i]);
    netskim::fuzz::requireReadable(results.rows[i].title);
  }
  netskim::fuzz::requireReadable(results.foundCount);
  netskim::fuzz::requireReadable(results.searchTime);
  if (results.pageLimit) {
    require(results.pageLimit->pages >= 1);
    const std::optional<int>& maximum = results.pageLimit->sliderMaximum;
    if (maximum) require(*maximum >= 1 && *maximum <= 8);
  }
  if (results.showNoSiteFound) require(results.rows.empty() && !results.pageLimit);
}

// Two positions from the first bytes, read anywhere on the page, near it or far off.
void checkReader(std::string_view page) {
  netskim::PagePosition from = 0;
  netskim::PagePosition to = 0;
  if (page.size() < sizeof from + sizeof to) return;
  std::memcpy(&from, page.data(), sizeof from);
  std::memcpy(&to, page.data() + sizeof from, sizeof to);
  const netskim::PageReader reader(page);
  const std::string_view field = reader.field(from, to);
  require(field.empty() || (field.data() >= page.data() &&
                            field.data() + field.size() <= page.data() + page.size()));
  const std::string_view anchor = page.substr(page.size() - 2);
  const std::optional<netskim::PagePosition> at = reader.find(anchor, from, to);
  require(!at || reader.field(*at, *at + 2) == anchor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  checkResults(page, netskim::parseWebResults(page));
  checkReader(page);
  return 0;
}
