#include "search/images/image_results.h"

#include <utility>

namespace netskim {
namespace {

constexpr std::string_view kMarker = "src=/images?q=tbn";
// The thumbnail's path begins after "src=".
constexpr PagePosition kPathOffset = 4;
constexpr int kMostThumbnails = 10;

// The thumbnail whose marker begins at `marker`; nothing when its cuts are missing.
std::optional<Thumbnail> readThumbnail(const PageReader& page, PagePosition marker,
                                       std::string_view imageSearchHost) {
  const std::optional<PagePosition> firstColon = page.find(":", marker);
  if (!firstColon) return std::nullopt;
  const std::optional<PagePosition> secondColon = page.find(":", *firstColon + 1);
  if (!secondColon) return std::nullopt;
  const std::optional<PagePosition> blank = page.find(" ", *secondColon);
  if (!blank) return std::nullopt;

  Thumbnail thumbnail;
  thumbnail.markerStart = marker;
  thumbnail.imageAddress = page.field(*secondColon + 1, *blank);
  thumbnail.thumbnailAddress = "http://";
  thumbnail.thumbnailAddress += imageSearchHost;
  thumbnail.thumbnailAddress += page.field(marker + kPathOffset, *blank);
  return thumbnail;
}

}  // namespace

ImageResults parseImageResults(std::string_view pageText, std::string_view imageSearchHost) {
  ImageResults results;
  if (pageText.empty()) return results;
  results.changed = true;

  const PageReader page(pageText);
  std::optional<PagePosition> marker = page.find(kMarker);
  if (!marker) {
    results.showNoImagesFound = true;
    return results;
  }
  for (int taken = 0; marker && taken < kMostThumbnails; ++taken) {
    if (std::optional<Thumbnail> thumbnail = readThumbnail(page, *marker, imageSearchHost))
      results.thumbnails.push_back(std::move(*thumbnail));
    marker = page.find(kMarker, *marker + 1);
  }

  ResultCount count = readResultCount(page, kImagesPerPage);
  results.foundCount = std::move(count.foundCount);
  results.searchTime = std::move(count.searchTime);
  results.pageLimit = std::move(count.pageLimit);
  return results;
}

}  // namespace netskim
