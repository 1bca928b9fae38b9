#pragma once

#include "search/images/image_results.h"
#include "search/keyword_search_page.h"

#include <string>
#include <string_view>
#include <vector>

namespace netskim {

// "Image Search": a gallery of thumbnails in the embedded viewer, 10 to a result page; a
// click on a thumbnail opens the picture in a viewer window of its own.
//
// Its controls, by the names the window and the tests know them by:
//   Label8, Text7, Command3  "Keyword/s:", the keyword box, the Search button
//   Label9, Label11          "Images Found:" and the found count as the site writes it
//   Label10, Label12         "Search Speed:" and the search time
//   IMGViewer                the gallery (the blank page while none is shown); made when the
//                            tab is first shown, it keeps what it is told until then
//   Slider2                  the result page to fetch
// and what it keeps:
//   body() (Text9)           the last result page, shown once as it arrives
//   pageLimit() (Text8)      the number of result pages the last found count gave; kept from
//                            search to search, and once there is one every request asks for
//                            its page by number
//   thumbnails() (List6-8)   the shown thumbnails: where each marker begins, the picture's
//                            address, the thumbnail's address
class ImageSearchPage : public KeywordSearchPage {
 public:
  ImageSearchPage(PageContext& context, QWidget* parent);

  // Writes the blank page and points the silent viewer at it (once the viewer is made).
  void showBlankPageAtStartUp() override;

  const std::vector<Thumbnail>& thumbnails() const { return thumbnails_; }
  LateHtmlViewer* gallery() const { return viewer(); }

 protected:
  std::string requestPath(bool viaProxy) override;
  // The image box is emptied first, so its parser also runs once on the empty text.
  void showResultPage(const std::string& page) override;
  // A new search, as a page change, leaves the gallery as it was until its page arrives.
  void clearForSearch() override { clearResults(); }
  void clearResults() override { thumbnails_.clear(); }
  void resetResultDisplay() override {
    KeywordSearchPage::resetResultDisplay();
    showBlankPage();
  }

 private:
  void showGallery(const std::vector<Thumbnail>& thumbnails);
  void showBlankPage();
  void showProgramFile(std::string_view fileName);

  std::vector<Thumbnail> thumbnails_;
};

}  // namespace netskim
