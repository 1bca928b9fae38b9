#pragma once

#include "search/search_page.h"
#include "ui/hidden_text.h"
#include "ui/html_viewer.h"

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
  ImageSearchPage(PageContext& context, QWidget* parent);

  void startSearch() override;
  // Writes the blank page and points the silent viewer at it.
  void showBlankPageAtStartUp() override;
  HiddenText& bodyBox() override { return Text9; }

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
  std::string requestPath() override;
  void receiveBody(const std::string& body) override;
  void resetResultDisplay() override;

 private:
  void showBlankPage();
};

}  // namespace netskim
