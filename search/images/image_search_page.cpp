#include "search/images/image_search_page.h"

#include "app/blank_page.h"
#include "app/twips.h"
#include "search/page_controls.h"
#include "settings/program_directory.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace netskim {

ImageSearchPage::ImageSearchPage(PageContext& context, const HtmlViewerFactory& viewerFactory,
                                 QWidget* parent)
    : SearchPage(context, {"IMG", "IMGTimer", 100}, parent) {
  Label8 = addLabel(this, "Label8", QStringLiteral("Keyword/s:"), {120, 480, 855, 255});
  Text7 = addEntryBox(this, "Text7", Label8, {960, 480, 1935, 285});
  Command3 = addButton(this, "Command3", QStringLiteral("&Search"), {3000, 480, 1215, 375});
  Label9 = addLabel(this, "Label9", QStringLiteral("Images Found:"), {5640, 240, 1095, 255});
  Label11 = addLabel(this, "Label11", QStringLiteral("0"), {6840, 240, 1815, 255});
  Label10 = addLabel(this, "Label10", QStringLiteral("Search Speed:"), {5640, 600, 1095, 255});
  Label12 = addLabel(this, "Label12", QStringLiteral("0.0 Second/s"), {6840, 600, 1815, 255});
  IMGViewer = viewerFactory(this);
  QWidget* viewer = IMGViewer->widget();
  viewer->setObjectName(QStringLiteral("IMGViewer"));
  viewer->setAccessibleName(QStringLiteral("Image gallery"));
  viewer->setGeometry(twipsRect(45, 960, 8655, 3300));
  Slider2 = addPageSlider(this, "Slider2", {1200, 4320, 6135, 255});
  setSearchButton(Command3);

  connect(Command3, &QPushButton::clicked, this, [this] { startSearch(); });
  connect(Text7, &QLineEdit::returnPressed, this, [this] { startSearch(); });
  connect(Text7, &QLineEdit::textChanged, this, [this] { Command3->setEnabled(true); });
}

void ImageSearchPage::startSearch() {}

void ImageSearchPage::showBlankPage() {
  IMGViewer->navigate(
      QString::fromLocal8Bit(joinProgramPath(context_.programDirectory, kBlankFrameFile).c_str()));
}

// The image box is emptied first, so its parser also runs once on the empty text.
void ImageSearchPage::receiveBody(const std::string& body) {
  if (!Text9.empty()) Text9.set({});
  Text9.set(body);
}

void ImageSearchPage::clearBody() { Text9.set({}); }

void ImageSearchPage::resetResultDisplay() { showBlankPage(); }

}  // namespace netskim
