// The image results parser and the gallery page it gives, on a 10-thumbnail page padded to
// 1 MiB with cell markup (the thumbnails spread over it, so that the parser reads nearly all
// of it), against the faster of two plain counts of the thumbnail marker "src=/images?q=tbn"
// in the same bytes, a std::string_view::find loop and a memmem loop (see baselines.h). The
// ratio is printed at the end.
#include "search/images/gallery_page.h"
#include "search/images/image_results.h"

#include "baselines.h"
#include "page_filler.h"
#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t kPageSize = 1 << 20;
constexpr int kThumbnails = 10;
constexpr std::string_view kMarker = "src=/images?q=tbn";

// The markup between two thumbnails: captions, sizes and links, with a colon every few words,
// the character the address cuts look for.
std::string filler(int image, size_t size) {
  const std::string piece = "<font size=-1>picture" + std::to_string(image) +
                            ".jpg<br>400 x 300 pixels - 12k<br><font color=green>"
                            "www.site.example</font> <a href=http://www.site.example/page.html>"
                            "More from: site</a></font></td>\n<td align=center>";
  return netskim::bench::repeatedToSize(piece, size);
}

const std::string& resultPage() {
  static const std::string page = [] {
    std::vector<std::string> cells;
    for (int i = 0; i < kThumbnails; ++i) {
      const std::string address = "www.site" + std::to_string(i) + ".example/pictures/" +
                                  std::to_string(i) + ".jpg";
      cells.push_back("<a href=/imgres?imgurl=http://" + address + "><img src=/images?q=tbn:ID" +
                      std::to_string(i) + ":" + address + " width=100 height=75></a><br>\n");
    }
    return netskim::bench::spreadOverPage(
        "<html><head><title>pictures - Image Search</title></head><body>\n"
        "<table><tr><td>Images <b>1</b> - <b>10</b> of about <b>12,345</b>. "
        "Search took <b>0.27</b> seconds.</td></tr></table>\n<table><tr><td align=center>",
        cells, "</td></tr></table></body></html>\n", kPageSize, filler);
  }();
  return page;
}

void BM_ParseImagesAndWriteGallery(benchmark::State& state) {
  for (auto _ : state) {
    const netskim::ImageResults results =
        netskim::parseImageResults(resultPage(), "images.site.example");
    benchmark::DoNotOptimize(netskim::galleryPageText(results.thumbnails));
  }
  state.counters["thumbnails"] = static_cast<double>(
      netskim::parseImageResults(resultPage(), "images.site.example").thumbnails.size());
}
BENCHMARK(BM_ParseImagesAndWriteGallery)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  netskim::bench::registerAnchorCounts(resultPage, kMarker);
  return netskim::bench::runAgainstAnchorCounts(
      argc, argv, "BM_ParseImagesAndWriteGallery",
      "Image results parser and gallery / plain marker count", 3);
}
