// Feeds arbitrary bytes to the image results parser and to the gallery page it gives, and
// checks what holds for every page: at most ten thumbnails, every cut taken from the page, and
// no address able to leave its attribute in the gallery.
#include "field_checks.h"
#include "search/images/gallery_page.h"
#include "search/images/image_results.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kHost = "images.fuzz.test";

using netskim::fuzz::require;

bool safeToWrite(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\'' || c == '<' || c == '>' || c == '`' || byte < 0x20 || byte == 0x7f)
      return false;
  }
  return true;
}

void checkResults(std::string_view page, const netskim::ImageResults& results) {
  require(results.changed == !page.empty());
  require(results.thumbnails.size() <= 10);
  for (const netskim::Thumbnail& thumbnail : results.thumbnails) {
    require(thumbnail.markerStart < page.size());
    netskim::fuzz::requireCut(page, thumbnail.imageAddress);
    netskim::fuzz::requireReadable(thumbnail.thumbnailAddress);
    require(thumbnail.thumbnailAddress.starts_with("http://images.fuzz.test/images?q=tbn"));
    require(safeToWrite(netskim::safeAddress(thumbnail.imageAddress)));
    require(safeToWrite(netskim::safeAddress(thumbnail.thumbnailAddress)));
  }
  netskim::fuzz::requireReadable(results.foundCount);
  netskim::fuzz::requireReadable(results.searchTime);
  if (results.showNoImagesFound) require(results.thumbnails.empty() && !results.pageLimit);
}

void checkGallery(const netskim::ImageResults& results) {
  const std::string gallery = netskim::galleryPageText(results.thumbnails);
  size_t lines = 0;
  for (size_t at = gallery.find("\r\n"); at != std::string::npos; at = gallery.find("\r\n", at + 2))
    ++lines;
  require(lines == 43 + results.thumbnails.size());
  require(gallery.ends_with("\r\n"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const netskim::ImageResults results = netskim::parseImageResults(page, kHost);
  checkResults(page, results);
  checkGallery(results);
  return 0;
}
