#pragma once

#include "search/count_and_time.h"
#include "search/page_limit.h"
#include "search/page_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netskim {

inline constexpr std::string_view kNoImagesFoundMessage = "No Images Found";
// Ten images make one result page.
inline constexpr int kImagesPerPage = 10;

// One thumbnail of the gallery.
struct Thumbnail {
  PagePosition markerStart = 0;  // List6: where its marker begins in the page
  std::string imageAddress;      // List7: the full-size image's address, without "http://"
  std::string thumbnailAddress;  // List8: the thumbnail picture's complete address

  friend bool operator==(const Thumbnail&, const Thumbnail&) = default;
};

// What one image result page changes on the tab.
struct ImageResults {
  // False only for the empty page text, which changes nothing at all.
  bool changed = false;
  // No thumbnail marker at all: the message, and nothing else changes.
  bool showNoImagesFound = false;

  std::vector<Thumbnail> thumbnails;  // at most 10, in page order
  std::string foundCount;             // Label11, as the page writes it
  std::string searchTime;             // Label12, with " Second/s"
  std::optional<PageLimit> pageLimit; // Text8 and the slider; nothing: neither is touched
};

// Cuts the thumbnails, the found count and the search time out of an image result page.
//
// Every "src=/images?q=tbn" is a thumbnail marker; the first ten are taken. After a marker
// come a ":", some text, a second ":", the image's address without its scheme and a blank:
// the image address runs from after the second ":" to the blank, the thumbnail's path from the
// marker's "/images" to the blank, on `imageSearchHost`. A marker without its two colons and
// blank is left out. The count and time are read as on the web search's pages; a page without
// a count shows "0" and "0.0 Second/s" with a page limit of 1.
ImageResults parseImageResults(std::string_view pageText, std::string_view imageSearchHost);

}  // namespace netskim
