#include "search/downloads/download_results.h"

#include "search/find_replace.h"

#include <algorithm>
#include <cstdint>

namespace netskim {
namespace {

using Position = std::int64_t;  // from 1; 0 is "not found"

constexpr int kResultsPerPage = 25;
// A count of this many pages or more leaves the slider's maximum as it is.
constexpr double kPagesOfFirstWindow = 9;
// The page limit once the count is above one page: the window moves on to it.
constexpr int kFarPageLimit = 13;

// Walks the page as the catalogue's parser always has: every search and cut either works or
// is skipped, leaving what it would have set as it was.
class Walk {
 public:
  explicit Walk(std::string_view text) : text_(text) {}

  // The first `anchor` at or after `from` (0 when there is none) into `at`; skipped, `at`
  // unchanged, when the search would start at position 0 or before.
  void find(Position& at, std::string_view anchor, Position from) const {
    if (from < 1) return;
    if (from > static_cast<Position>(text_.size())) {
      at = 0;
      return;
    }
    const std::size_t found = text_.find(anchor, static_cast<std::size_t>(from - 1));
    at = found == std::string_view::npos ? 0 : static_cast<Position>(found) + 1;
  }

  // The text from `from` up to, but not including, `to` into `field`; skipped when it would
  // start before the text or have a negative length.
  void cut(std::string& field, Position from, Position to) const {
    if (from < 1 || to < from) return;
    const auto start = static_cast<std::size_t>(from - 1);
    if (start >= text_.size()) {
      field.clear();
      return;
    }
    field = text_.substr(start, static_cast<std::size_t>(to - from));
  }

  // The text at `from` of `length` characters, as far as the text goes.
  std::string_view piece(Position from, Position length) const {
    if (from < 1 || from > static_cast<Position>(text_.size())) return {};
    return text_.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(length));
  }

 private:
  std::string_view text_;
};

// A plain run of digits with blanks around it, thousands separators allowed; nothing for any
// other text. Saturates far above any count a page needs.
std::optional<std::int64_t> numberIn(std::string_view text) {
  const std::string digits = replaceUntilSettled(text, ",", "");
  const std::size_t first = digits.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = digits.find_last_not_of(' ');
  std::int64_t number = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
    number = std::min<std::int64_t>(number * 10 + (digits[i] - '0'), INT32_MAX);
  }
  return number;
}

// The catalogue's own rule: nearest whole page, and "13" once the count fills the first window.
std::optional<PageLimit> pageLimitFor(std::int64_t count) {
  if (count <= kResultsPerPage) return std::nullopt;
  PageLimit limit;
  limit.enableSlider = true;
  limit.pages = kFarPageLimit;
  const double pages = static_cast<double>(count) / kResultsPerPage;
  if (pages < kPagesOfFirstWindow) {
    // Never exactly half way: 25 divides no count into a whole and a half.
    const int rounded = static_cast<int>(pages + 0.5);
    limit.sliderMaximum = rounded;
    limit.pages = rounded;
  }
  return limit;
}

}  // namespace

DownloadResults parseDownloadResults(std::string_view pageText) {
  DownloadResults results;
  if (pageText.empty()) return results;
  results.changed = true;
  const Walk page(pageText);

  Position mainLoop = 0;
  page.find(mainLoop, "main loop", 1);
  if (mainLoop == 0) {
    results.showNoSoftwareFound = true;
    return results;
  }

  // The found count.
  Position found = 0, countStart = 0, countEnd = 0;
  page.find(found, "Found:", 1);
  page.find(countStart, "<b>", found);
  page.find(countEnd, "</b>", countStart);
  page.cut(results.foundCount, countStart + 3, countEnd);
  std::int64_t count = 0;
  if (const std::optional<std::int64_t> number = numberIn(results.foundCount)) count = *number;
  results.pageLimit = pageLimitFor(count);

  // The rows this page lists, "<b>first - last<".
  Position dash = 0, rangeStart = 0, rangeEnd = 0;
  page.find(dash, "-", countEnd);
  page.find(rangeStart, "<b>", countEnd);
  std::string firstText, lastText;
  page.cut(firstText, rangeStart + 3, dash);
  page.find(rangeEnd, "<", dash + 1);
  page.cut(lastText, dash + 1, rangeEnd);
  const std::optional<std::int64_t> first = numberIn(firstText);
  const std::optional<std::int64_t> last = numberIn(lastText);
  const std::int64_t passes =
      first && last ? std::clamp<std::int64_t>(*last - *first + 1, 0, kMostDownloadRows) : 0;

  // The rows: every position and field keeps its value from pass to pass.
  Position cursor = mainLoop;
  Position nameStart = 0, nameEnd = 0, mark = 0, descriptionStart = 0, descriptionEnd = 0;
  Position osLabel = 0, osStart = 0, osEnd = 0, sizeStart = 0, sizeEnd = 0;
  Position licenceStart = 0, licenceEnd = 0, linkStart = 0, linkEnd = 0;
  DownloadRow row;
  std::string link;
  std::size_t rowText = 0;
  for (std::int64_t pass = 0; pass < passes && rowText <= kMostDownloadRowText; ++pass) {
    cursor += 1;
    page.find(nameStart, "<b>", cursor);
    page.find(nameEnd, "</b>", nameStart);
    page.cut(row.name, nameStart + 3, nameEnd);

    page.find(mark, "class", nameEnd);
    if (page.piece(mark, 25).find("pick") != std::string_view::npos)
      page.find(mark, "class", mark + 10);
    page.find(descriptionStart, ">", mark);
    page.find(descriptionEnd, "<", descriptionStart);
    page.cut(row.description, descriptionStart + 1, descriptionEnd);

    page.find(osLabel, "OS:", descriptionEnd);
    page.find(osStart, ">", osLabel);
    page.find(osEnd, " <", osStart);
    page.cut(row.os, osStart + 1, osEnd);

    page.find(sizeStart, "</b>", osEnd);
    page.find(sizeEnd, "<", sizeStart + 4);
    page.cut(row.size, sizeStart + 4, sizeEnd);

    page.find(licenceStart, "</b>", sizeEnd);
    page.find(licenceEnd, "<", licenceStart + 4);
    page.cut(row.licence, licenceStart + 4, licenceEnd);

    page.find(linkStart, "/redir?", licenceEnd);
    page.find(linkEnd, ">", linkStart);
    // The character before ">" closes the attribute's value.
    page.cut(link, linkStart, linkEnd - 1);

    rowText += row.name.size() + row.description.size() + row.os.size() + row.size.size() +
               row.licence.size() + link.size();
    results.rows.push_back(row);
    results.links.push_back(link);
    cursor = linkEnd;
  }
  return results;
}

}  // namespace netskim
