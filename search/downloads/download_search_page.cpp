#include "search/downloads/download_search_page.h"

#include "search/downloads/download_link.h"
#include "search/downloads/download_query.h"
#include "search/downloads/download_results.h"
#include "search/page_controls.h"
#include "settings/site_route.h"
#include "ui/message_boxes.h"
#include "ui/url_opener.h"

#include <QSlider>
#include <QTreeWidget>

namespace netskim {
namespace {

const KeywordSearchPage::Descriptor kDownloadTab = {
    .traits = {.caption = "Search For Downloads", .pageName = "SFD", .socketName = "SFDSock",
               .timerName = "SFDTimer", .timerInterval = 100},
    .keywordRow = {.labelName = "Label13", .labelText = "Keyword/s:",
                   .labelBox = {120, 480, 1095, 255}, .entryName = "Text10",
                   .entryBox = {960, 480, 1935, 285}, .buttonName = "Command4",
                   .buttonCaption = "&Search", .buttonBox = {3000, 480, 1215, 375}},
    .figures = {{.captionName = "Label14", .caption = "Files Found:",
                 .captionBox = {5640, 480, 855, 255}, .figureName = "Label15", .blank = "0",
                 .figureBox = {6840, 480, 1815, 255}}},
    .list = KeywordSearchPage::ListLayout{
        .name = "ListView3",
        .columns = {QStringLiteral("Program Name"), QStringLiteral("Description"),
                    QStringLiteral("OS"), QStringLiteral("File Size"),
                    QStringLiteral("License")},
        .columnWidths = {3493, 4630, 3413, 1746, 1773},
        .box = {45, 960, 8655, 3300},
        .description = "Programs found; double-click a program or press Enter to download it"},
    .viewer = std::nullopt,
    .slider = {.name = "Slider3", .box = {1200, 4320, 6135, 255}, .tip = SliderTip::None},
    .site = &Endpoints::catalogueHost,
    .pageLimitAtSearch = KeywordSearchPage::PageLimitAtSearch::Kept,
};

}  // namespace

DownloadSearchPage::DownloadSearchPage(PageContext& context, QWidget* parent)
    : KeywordSearchPage(context, kDownloadTab, parent),
      // A program page that sends nothing holds no download address: the catalogue's home
      // page opens, as for any page without one.
      linkSocket_("DownSock",
                  {.headers = HeaderStyle::Search, .reportsConnected = false,
                   .nothingIsAnAnswer = true},
                  linkResolution_, this) {
  linkSocket_.setTrustedCertificates(context.trustedCertificates);
  onListOpen(resultList(), [this] { resolveSelectedLinks(); });
  showTipOnceListed(resultList(),
                    QStringLiteral("Double click Program Name to download the file"));
}

// The designed columns are almost twice as wide as the list: they take shares of it instead,
// wide enough for "Linux/Windows" and "Open Source", the rest for the name and description.
void DownloadSearchPage::setColumnWidthsAtStartUp() {
  shareColumns(resultList(), {24, 36, 16, 10, 14});
}

void DownloadSearchPage::clearResults() {
  KeywordSearchPage::clearResults();
  redirectLinks_.clear();
}

// Built when the socket connects, from the boxes as they are then.
std::string DownloadSearchPage::requestPath(bool) {
  return downloadSearchQuery(pagingLimit(), slider()->value(), keywords());
}

void DownloadSearchPage::showResultPage(const std::string& page) {
  const DownloadResults results = parseDownloadResults(page);
  if (!results.changed) return;
  if (results.showNoSoftwareFound) {
    keepShownPage();
    showNotice(QString::fromLatin1(kNoSoftwareFoundMessage));
    return;
  }
  // The rows and their links together.
  replaceShownPage();
  showFigure(0, fieldText(results.foundCount));
  if (results.pageLimit) storePageLimit(*results.pageLimit);
  std::vector<std::vector<std::string_view>> rows;
  for (const DownloadRow& row : results.rows)
    rows.push_back({row.name, row.description, row.os, row.size, row.licence});
  addRows(rows);
  redirectLinks_.insert(redirectLinks_.end(), results.links.begin(), results.links.end());
}

// A row's link is the one the site gave with it, however the list is sorted.
void DownloadSearchPage::resolveSelectedLinks() {
  for (const QTreeWidgetItem* row : resultList()->selectedShownRows()) {
    const auto link = static_cast<std::size_t>(resultList()->siteIndex(row));
    if (link >= redirectLinks_.size()) continue;
    startLinkExchange(linkRequestPath(redirectLinks_[link]));
    showWaitWindow();
  }
}

void DownloadSearchPage::startLinkExchange(std::string path) {
  resolvingPath_ = std::move(path);
  linkSocket_.start(context_.sites.route(),
                    ExchangeTarget::site(site(), context_.endpoints.directPort),
                    [path = resolvingPath_](bool) { return path; });
}

void DownloadSearchPage::showWaitWindow() {
  if (!waitWindow_) waitWindow_ = new WaitWindow(this);
  waitWindow_->show();
}

void DownloadSearchPage::closeWaitWindow() {
  if (waitWindow_) waitWindow_->finish();
}

// The wait window goes before the address is handed on, so that a message about it is not
// hidden behind the window.
void DownloadSearchPage::openDownload(const std::string& programPage,
                                      const PageEncoding& encoding) {
  const std::optional<std::string> address = downloadAddress(programPage);
  linkSocket_.close();
  closeWaitWindow();
  const QString opened =
      address ? encoding.text(*address) : QString::fromStdString(catalogueHomePage(site()));
  openPageAddress(context_.urls, context_.messages, this, opened);
}

void DownloadSearchPage::reportLinkFailure(int number, const QString& description) {
  closeWaitWindow();
  showSocketError(context_.messages, this, number, description);
  linkSocket_.close();
}

}  // namespace netskim
