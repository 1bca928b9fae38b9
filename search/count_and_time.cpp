#include "search/count_and_time.h"

namespace netskim {
namespace {

constexpr std::string_view kCountAfterAbout = "</b> of about <b>";
constexpr std::string_view kCountAfterOf = "</b> of <b>";
constexpr std::string_view kBold = "<b>";
constexpr std::string_view kBoldEnd = "</b>";

PagePosition after(PagePosition at, std::string_view anchor) {
  return at + static_cast<PagePosition>(anchor.size());
}

// Where the count begins; 0 when the page gives none.
PagePosition countStart(const PageReader& page) {
  if (const PagePosition about = page.find(kCountAfterAbout)) return after(about, kCountAfterAbout);
  if (const PagePosition of = page.find(kCountAfterOf)) return after(of, kCountAfterOf);
  return 0;
}

}  // namespace

ResultCount readResultCount(const PageReader& page, int resultsPerPage) {
  ResultCount count{std::string(kNoFoundCount), std::string(kNoSearchTime),
                    PageLimit::onePage()};
  const PagePosition start = countStart(page);
  const PagePosition end = start != 0 ? page.find(kBoldEnd, start) : 0;
  if (end == 0) return count;
  count.foundCount = page.field(start, end);
  count.pageLimit = pageLimitFromCount(count.foundCount, resultsPerPage);

  const PagePosition bold = page.find(kBold, end);
  if (bold == 0) return count;
  const PagePosition timeStart = after(bold, kBold);
  const PagePosition timeEnd = page.find(kBoldEnd, timeStart);
  if (timeEnd == 0) return count;
  count.searchTime = std::string(page.field(timeStart, timeEnd)) + " Second/s";
  return count;
}

}  // namespace netskim
