#pragma once

#include "app/html_viewer.h"
#include "search/hidden_text.h"
#include "search/search_page.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;

namespace netskim {

// "Image Search": a gallery of thumbnails in the embedded viewer, 10 to a result page.
class ImageSearchPage : public SearchPage {
 public:
  ImageSearchPage(PageContext& context, const HtmlViewerFactory& viewerFactory, QWidget* parent);

  // The search start, from the Search button and from Enter in the keyword box.
  void startSearch();
  // Shows the blank page in the viewer.
  void showBlankPage();

  QLabel* Label8;
  QLineEdit* Text7;
  QPushButton* Command3;
  QLabel* Label9;
  QLabel* Label11;
  QLabel* Label10;
  QLabel* Label12;
  std::unique_ptr<HtmlViewer> IMGViewer;
  QSlider* Slider2;

  // Hidden working storage: the response body, the page limit and the result lists.
  HiddenText Text9;
  HiddenText Text8;
  std::vector<std::string> List6, List7, List8;

 protected:
  void receiveBody(const std::string& body) override;
  void clearBody() override;
  void resetResultDisplay() override;
};

}  // namespace netskim
