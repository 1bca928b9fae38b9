#include "search/images/image_search_page.h"

#include "search/images/blank_page.h"
#include "search/images/gallery_page.h"
#include "search/images/image_query.h"
#include "search/search_notes_text.h"
#include "settings/program_directory.h"
#include "settings/site_route.h"
#include "ui/message_boxes.h"

#include <QSlider>

namespace netskim {
namespace {

const KeywordSearchPage::Descriptor kImageTab = {
    .traits = {.caption = "Image Search", .pageName = "IMG", .socketName = "ImgSock",
               .timerName = "IMGTimer", .timerInterval = 100},
    .keywordRow = {.labelName = "Label8", .labelText = "Keyword/s:",
                   .labelBox = {120, 480, 855, 255}, .entryName = "Text7",
                   .entryBox = {960, 480, 1935, 285}, .buttonName = "Command3",
                   .buttonCaption = "&Search", .buttonBox = {3000, 480, 1215, 375}},
    .figures = {{.captionName = "Label9", .caption = "Images Found:",
                 .captionBox = {5640, 240, 1095, 255}, .figureName = "Label11",
                 .blank = kNoFoundCount.data(), .figureBox = {6840, 240, 1815, 255}},
                {.captionName = "Label10", .caption = "Search Speed:",
                 .captionBox = {5640, 600, 1095, 255}, .figureName = "Label12",
                 .blank = kNoSearchTime.data(), .figureBox = {6840, 600, 1815, 255}}},
    .list = std::nullopt,
    .viewer = KeywordSearchPage::ViewerLayout{.name = "IMGViewer",
                                              .box = {45, 960, 8655, 3300},
                                              .description = "Image gallery"},
    .slider = {.name = "Slider2", .box = {1200, 4320, 6135, 255}, .tip = SliderTip::None},
    .site = &Endpoints::imageSearchHost,
    .pageLimitAtSearch = KeywordSearchPage::PageLimitAtSearch::Kept,
};

}  // namespace

ImageSearchPage::ImageSearchPage(PageContext& context, QWidget* parent)
    : KeywordSearchPage(context, kImageTab, parent) {
  context_.sites.onChange([this](const ProxyRoute& route) { viewer()->useRoute(route); });
}

void ImageSearchPage::showBlankPageAtStartUp() {
  // Written anew at every start; a directory that cannot be written leaves the viewer showing
  // whatever the path gives.
  writeBlankPage(context_.pagesDirectory);
  showBlankPage();
  viewer()->setSilent(true);
}

// Built when the socket connects, from the boxes as they are then.
std::string ImageSearchPage::requestPath(bool viaProxy) {
  return imageSearchQuery(pagingLimit(), slider()->value(), keywords(), viaProxy);
}

void ImageSearchPage::showResultPage(const std::string& page) {
  const ImageResults results = parseImageResults(page, site());
  if (!results.changed) return;
  if (results.showNoImagesFound) {
    keepShownPage();
    showNotice(QString::fromLatin1(kNoImagesFoundMessage));
    return;
  }
  // The new gallery takes the place of the one shown.
  replaceShownPage();
  thumbnails_.insert(thumbnails_.end(), results.thumbnails.begin(), results.thumbnails.end());
  showFigure(0, fieldText(results.foundCount));
  showFigure(1, fieldText(results.searchTime));
  // The gallery is written in UTF-8, whatever the result page's own encoding.
  std::vector<Thumbnail> shown = results.thumbnails;
  for (Thumbnail& thumbnail : shown) {
    thumbnail.imageAddress = pageEncoding().utf8Text(thumbnail.imageAddress);
    thumbnail.thumbnailAddress = pageEncoding().utf8Text(thumbnail.thumbnailAddress);
  }
  showGallery(shown);
  if (results.pageLimit) storePageLimit(*results.pageLimit);
}

void ImageSearchPage::showGallery(const std::vector<Thumbnail>& thumbnails) {
  // Each thumbnail's tip tells what the program's gateway told of its row.
  std::vector<std::string> tips;
  for (const RowNote& note : searchNotes().rows) tips.push_back(rowNoteText(note).toStdString());
  if (const std::optional<FileFailure> failed =
          writeGalleryFiles(context_.pagesDirectory, thumbnails, tips)) {
    context_.messages.show(this, MessageIcon::Exclamation, kProductName,
                           QStringLiteral("The image gallery could not be written to %1:\r\n%2")
                               .arg(QString::fromLocal8Bit(failed->path.c_str()),
                                    QString::fromLocal8Bit(failed->reason.c_str())));
  }
  // The viewer shows whatever the path gives, as with the blank page.
  showProgramFile(kGalleryFrameFile);
}

void ImageSearchPage::showBlankPage() { showProgramFile(kBlankFrameFile); }

void ImageSearchPage::showProgramFile(std::string_view fileName) {
  viewer()->navigate(
      QString::fromLocal8Bit(joinProgramPath(context_.pagesDirectory, fileName).c_str()));
}

}  // namespace netskim
