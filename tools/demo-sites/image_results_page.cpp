#include "tools/demo-sites/image_results_page.h"

#include <algorithm>
#include <cstdint>

#include "tools/demo-sites/corpus_search.h"
#include "tools/demo-sites/web_results_page.h"
#include "site-layouts/html_text.h"
#include "site-layouts/image_layout.h"
#include "site-layouts/query_text.h"

namespace netskim::demo {
using namespace netskim::sites;

namespace {

const SiteBrand& brand() {
  static const SiteBrand demo{"Demo Image Search",
                              "Demo Image Search draws its pictures itself; "
                              "nothing here comes from the internet."};
  return demo;
}

ImageCell cellOf(const Entry& entry, std::string_view imageHost) {
  return {entry.name, pictureAddress(imageHost, entry), entry.address, entry.name + ".svg",
          "400 x 300 pixels - 1k", std::string(imageHost)};
}

// A name fits the card: long ones are written smaller.
std::string card(std::string_view name, int width, int height, int fontSize) {
  const int fitting = width * 17 / 10 / std::max<int>(1, static_cast<int>(name.size()));
  fontSize = std::min(fontSize, std::max(fitting, 6));
  const int hue = static_cast<int>(stableHash(name) % 360);
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"0 0 " + w + " " + h + "\"><rect width=\"" + w + "\" height=\"" + h +
         "\" rx=\"" + std::to_string(height / 10) + "\" fill=\"hsl(" + std::to_string(hue) +
         ",55%,45%)\"/><text x=\"50%\" y=\"55%\" font-family=\"sans-serif\" font-size=\"" +
         std::to_string(fontSize) + "\" text-anchor=\"middle\" fill=\"#ffffff\">" +
         htmlEscape(name) + "</text></svg>\n";
}

}  // namespace

std::string pictureAddress(std::string_view imageHost, const Entry& entry) {
  return std::string(imageHost) + "/pictures/" + entry.name + ".svg";
}

std::string thumbnailPicture(std::string_view name) { return card(name, 100, 75, 14); }

std::string fullPicture(std::string_view name) { return card(name, 400, 300, 40); }

std::string noImagesPage(const std::vector<std::string>& words) {
  return writeNoImagesPage(brand(), words);
}

std::string imageSearchFormPage() { return writeImageSearchForm(brand()); }

std::string renderImageResultsPage(const ImageResultsView& view) {
  ImageLayout layout = layoutFor<ImageLayout>(view, brand());
  for (const Entry& entry : view.rows) layout.cells.push_back(cellOf(entry, view.imageHost));
  layout.timeText = view.timeText;
  return writeImagePage(layout);
}

std::string imageResultsPage(const Corpus& corpus, std::string_view q, int start,
                             std::string_view imageHost) {
  ImageResultsView view;
  view.imageHost = imageHost;
  showCorpusPage(view, corpus, q, start > 0 ? start : 0, kImagesPerPage);
  if (view.rows.empty()) return noImagesPage(view.words);
  view.timeText = searchTimeText(view.words);
  return renderImageResultsPage(view);
}

std::string imageResultsPage(std::vector<Entry> rows, std::string countText,
                             std::string timeText, std::string_view imageHost) {
  ImageResultsView view;
  view.rows = std::move(rows);
  view.countText = std::move(countText);
  view.timeText = std::move(timeText);
  view.imageHost = imageHost;
  return renderImageResultsPage(view);
}

}  // namespace netskim::demo
