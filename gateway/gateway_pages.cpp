#include "gateway/gateway_pages.h"

#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "gateway/layout_text.h"
#include "site-layouts/catalogue_layout.h"
#include "site-layouts/file_layout.h"
#include "site-layouts/html_text.h"
#include "site-layouts/image_layout.h"
#include "site-layouts/query_text.h"
#include "site-layouts/web_layout.h"

namespace netskim::gateway {
namespace {

constexpr std::string_view kAbsent = "-";

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds < 0 ? 0.0 : seconds);
  return text;
}

// `parts` that are not empty, joined by `between`.
std::string joined(std::initializer_list<std::string> parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

// What an image result tells of its picture: "1920 x 1080 - jpeg - 1.2 MB".
std::string pictureFactsOf(const InstanceResult& result) {
  return layoutText(joined({result.resolution,
                            result.imageFormat.empty() ? result.formats : result.imageFormat,
                            result.fileSize},
                           " - "),
                    60);
}

}  // namespace

std::string orAbsent(const std::string& text) {
  return text.empty() ? std::string(kAbsent) : layoutText(text, 40);
}

std::string titleOf(const InstanceResult& result) {
  return layoutText(result.title.empty() ? result.url : result.title);
}

std::string descriptionOf(const InstanceResult& result) {
  if (!result.content.empty()) return layoutText(result.content, 300);
  return layoutText(joined({result.mimeType, result.time,
                            result.seeders.empty() ? "" : result.seeders + " seeders",
                            result.leechers.empty() ? "" : result.leechers + " leechers"},
                           ", "),
                    300);
}

std::string fileNameOf(const InstanceResult& result) {
  if (!result.fileName.empty()) return result.fileName;
  if (!result.title.empty()) return result.title;
  std::string_view path = result.url;
  path = path.substr(0, path.find_first_of("?#"));
  while (path.ends_with('/')) path.remove_suffix(1);
  const std::string_view last = path.substr(path.rfind('/') + 1);
  const QString decoded = QUrl::fromPercentEncoding(
      QByteArray(last.data(), static_cast<qsizetype>(last.size())));
  return decoded.contains(QChar(QChar::ReplacementCharacter)) ? std::string(last)
                                                              : plainText(decoded);
}

long long shownCount(const ResultSlice& slice, long long firstShown, std::size_t rowsPerPage) {
  const long long shown = firstShown + static_cast<long long>(slice.results.size());
  if (slice.numberOfResults && *slice.numberOfResults >= shown) {
    // An estimate beyond what the next request can read would offer pages that never come:
    // then the whole pages it can read, and no fewer than were shown.
    const auto rows = static_cast<long long>(rowsPerPage);
    if (!slice.reachable || *slice.reachable >= *slice.numberOfResults || rows <= 0)
      return *slice.numberOfResults;
    return std::max(shown, *slice.reachable / rows * rows);
  }
  return slice.mayHaveMore ? shown + static_cast<long long>(rowsPerPage) : shown;
}

// A site's layout for the slice shown from result `first` (from 0), with what every result
// page writes above its results: the brand, the search words, the number of its first row and
// the count.
template <typename Layout>
Layout layoutFor(const sites::SiteBrand& brand, const std::vector<std::string>& words,
                 const ResultSlice& slice, long long first, std::size_t rowsPerPage) {
  Layout layout;
  layout.brand = brand;
  layout.words = words;
  layout.firstNumber = static_cast<int>(first + 1);
  layout.countText = sites::withThousandsSeparators(shownCount(slice, first, rowsPerPage));
  return layout;
}

std::string webPage(const sites::SiteBrand& brand, const ResultSlice& slice,
                    const std::vector<std::string>& words, long long start) {
  if (slice.results.empty()) return sites::writeNoWebResultsPage(brand, words);
  auto layout =
      layoutFor<sites::WebLayout>(brand, words, slice, start, sites::kWebResultsPerPage);
  for (const auto& shared : slice.results) {
    const InstanceResult& result = *shared;
    const std::string address = layoutAddress(result.url);
    layout.rows.push_back({address, titleOf(result), descriptionOf(result), address});
  }
  layout.total = shownCount(slice, start, sites::kWebResultsPerPage);
  // Without the instance's estimate the count is what came and one page more.
  if (!slice.numberOfResults && slice.mayHaveMore) {
    layout.cameSoFar = sites::withThousandsSeparators(
        start + static_cast<long long>(slice.results.size()));
  }
  layout.timeText = secondsText(slice.seconds);
  return sites::writeWebPage(layout);
}

sites::FoundPage foundPage(const sites::SiteBrand& brand, const ResultSlice& slice,
                           const sites::SiteSearch& search, std::size_t resultsPerPage) {
  sites::FoundPage page{brand, search, {}, 0, secondsText(slice.seconds)};
  for (const auto& shared : slice.results) {
    const InstanceResult& result = *shared;
    const std::string size = result.fileSize.empty() ? "" : layoutText(result.fileSize, 40);
    page.results.push_back(
        {titleOf(result), layoutAddress(result.url), descriptionOf(result), size});
  }
  page.total = shownCount(slice, search.first, resultsPerPage);
  return page;
}

std::string imagePage(const sites::SiteBrand& brand, const ResultSlice& slice,
                      const std::vector<std::string>& words, long long start,
                      std::string_view imageHost, ResultIds& ids) {
  if (slice.results.empty()) return sites::writeNoImagesPage(brand, words);
  auto layout = layoutFor<sites::ImageLayout>(brand, words, slice, start, sites::kImagesPerPage);
  for (const auto& shared : slice.results) {
    const InstanceResult& result = *shared;
    const std::string id = ids.add(shared);
    layout.cells.push_back({id, std::string(imageHost) + "/picture/" + id,
                            imageCellAddress(layoutAddress(result.url)),
                            imageCellText(layoutText(result.title, 40)),
                            imageCellText(pictureFactsOf(result)),
                            imageCellText(layoutText(hostOf(result.url), 40))});
  }
  layout.timeText = secondsText(slice.seconds);
  return sites::writeImagePage(layout);
}

std::string cataloguePage(const sites::SiteBrand& brand, const ResultSlice& slice,
                          const std::vector<std::string>& words, int page,
                          std::string_view catalogueHost, ResultIds& ids) {
  if (slice.results.empty()) return sites::writeNoProgramsPage(brand, words);
  const long long first = static_cast<long long>(page - 1) * sites::kProgramsPerPage;
  auto layout =
      layoutFor<sites::CatalogueLayout>(brand, words, slice, first, sites::kProgramsPerPage);
  for (const auto& shared : slice.results) {
    const InstanceResult& result = *shared;
    const std::string id = ids.add(shared);
    sites::ProgramRow row;
    row.name = titleOf(result);
    row.description = descriptionOf(result);
    row.os = std::string(kAbsent);
    row.size = orAbsent(result.fileSize);
    row.licence = orAbsent(result.licence);
    row.link = "/redir?pid=" + id + "&destUrl=http%3A%2F%2F" + sites::percentEncode(catalogueHost) +
               "%2Fprogram%2F" + id + ".html";
    layout.rows.push_back(std::move(row));
  }
  return sites::writeCataloguePage(layout);
}

std::string programPageOf(const sites::SiteBrand& brand, const InstanceResult& result) {
  return sites::writeProgramPage(
      brand, {titleOf(result), descriptionOf(result), layoutAddress(result.url)},
      layoutAddress(result.url));
}

std::string filePage(const ResultSlice& slice, long long first) {
  if (slice.results.empty()) {
    return sites::writeNotFoundPage(first > 1 ? "No more entries: entry " + std::to_string(first) +
                                                    " was not found."
                                              : "Sorry, that name was not found.");
  }
  sites::FileLayout layout;
  for (const auto& shared : slice.results) {
    const InstanceResult& result = *shared;
    layout.files.push_back({fileRowText(layoutText(fileNameOf(result), 120)),
                            fileRowAddress(layoutAddress(result.url)),
                            fileRowText(orAbsent(result.fileSize))});
  }
  layout.firstNumber = static_cast<std::size_t>(first);
  layout.total = static_cast<std::size_t>(shownCount(slice, first - 1, sites::kFileEntriesPerPage));
  return sites::writeFilePage(layout);
}

}  // namespace netskim::gateway
