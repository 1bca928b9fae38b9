#include "search/images/image_search_page.h"

#include "search/images/blank_page.h"
#include "search/page_slider.h"
#include "settings/program_directory.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <tuple>

namespace netskim {

ImageSearchPage::ImageSearchPage(PageContext& context, QWidget* parent)
    : SearchPage(context, {"Image Search", "IMG", "ImgSock", "IMGTimer", 100}, parent) {
  std::tie(Label8, Text7, Command3) =
      addKeywordRow({"Label8", "Keyword/s:", {120, 480, 855, 255},
                     "Text7", {960, 480, 1935, 285},
                     "Command3", "&Search", {3000, 480, 1215, 375}});
  Label9 = addLabel("Label9", QStringLiteral("Images Found:"), {5640, 240, 1095, 255});
  Label11 = addLabel("Label11", QStringLiteral("0"), {6840, 240, 1815, 255});
  Label10 = addLabel("Label10", QStringLiteral("Search Speed:"), {5640, 600, 1095, 255});
  Label12 = addLabel("Label12", QStringLiteral("0.0 Second/s"), {6840, 600, 1815, 255});
  IMGViewer = context_.viewerFactory(this);
  place(IMGViewer->widget(), "IMGViewer", {45, 960, 8655, 3300})
      ->setAccessibleDescription(QStringLiteral("Image gallery"));
  Slider2 = place(makePageSlider(this, SliderTip::None), "Slider2", {1200, 4320, 6135, 255});
  setFocusProxy(Text7);
}

void ImageSearchPage::startSearch() {}

void ImageSearchPage::showBlankPageAtStartUp() {
  // Written anew at every start; a directory that cannot be written leaves the viewer showing
  // whatever the path gives.
  writeBlankPage(context_.programDirectory);
  showBlankPage();
  IMGViewer->setSilent(true);
}

void ImageSearchPage::showBlankPage() {
  IMGViewer->navigate(
      QString::fromLocal8Bit(joinProgramPath(context_.programDirectory, kBlankFrameFile).c_str()));
}

// No search of its own yet: the site's root.
std::string ImageSearchPage::requestPath() { return "/"; }

// The image box is emptied first, so its parser also runs once on the empty text.
void ImageSearchPage::receiveBody(const std::string& body) {
  if (!Text9.empty()) Text9.set({});
  Text9.set(body);
}

void ImageSearchPage::resetResultDisplay() { showBlankPage(); }

}  // namespace netskim
