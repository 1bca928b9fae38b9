#include "search/count_and_time.h"

namespace netskim {
namespace {

constexpr std::string_view kCountAfterAbout = "</b> of about <b>";
constexpr std::string_view kCountAfterOf = "</b> of <b>";
constexpr std::string_view kBold = "<b>";
constexpr std::string_view kBoldEnd = "</b>";

// Where the count begins; nothing when the page gives none.
std::optional<PagePosition> countStart(const PageReader& page) {
  if (const std::optional<PagePosition> about = page.find(kCountAfterAbout))
    return *about + kCountAfterAbout.size();
  if (const std::optional<PagePosition> of = page.find(kCountAfterOf))
    return *of + kCountAfterOf.size();
  return std::nullopt;
}

}  // namespace

ResultCount readResultCount(const PageReader& page, int resultsPerPage) {
  ResultCount count{std::string(kNoFoundCount), std::string(kNoSearchTime),
                    PageLimit::onePage()};
  const std::optional<PagePosition> start = countStart(page);
  const std::optional<PagePosition> end = start ? page.find(kBoldEnd, *start) : std::nullopt;
  if (!end) return count;
  count.foundCount = page.field(*start, *end);
  count.pageLimit = pageLimitFromCount(count.foundCount, resultsPerPage);

  const std::optional<PagePosition> bold = page.find(kBold, *end);
  if (!bold) return count;
  const PagePosition timeStart = *bold + kBold.size();
  const std::optional<PagePosition> timeEnd = page.find(kBoldEnd, timeStart);
  if (!timeEnd) return count;
  count.searchTime = std::string(page.field(timeStart, *timeEnd)) + " Second/s";
  return count;
}

}  // namespace netskim
