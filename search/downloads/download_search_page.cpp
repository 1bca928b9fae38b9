#include "search/downloads/download_search_page.h"

#include "search/page_controls.h"
#include "search/page_slider.h"
#include "settings/proxy_settings.h"
#include "ui/message_boxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTreeWidget>

#include <tuple>

namespace netskim {

DownloadSearchPage::DownloadSearchPage(PageContext& context, QWidget* parent)
    : SearchPage(context, {"Search For Downloads", "SFD", "SFDSock", "SFDTimer", 100}, parent),
      DownSock("DownSock", {HeaderStyle::Search, false}, linkResolution_, this) {
  DownSock.setTrustedCertificates(context.trustedCertificates);
  std::tie(Label13, Text10, Command4) =
      addKeywordRow({"Label13", "Keyword/s:", {120, 480, 1095, 255},
                     "Text10", {960, 480, 1935, 285},
                     "Command4", "&Search", {3000, 480, 1215, 375}});
  Label14 = addLabel("Label14", QStringLiteral("Files Found:"), {5640, 480, 855, 255});
  Label15 = addLabel("Label15", QStringLiteral("0"), {6840, 480, 1815, 255});
  ListView3 = place(makeReportList(this,
                                   {QStringLiteral("Program Name"), QStringLiteral("Description"),
                                    QStringLiteral("OS"), QStringLiteral("File Size"),
                                    QStringLiteral("License")},
                                   {3493, 4630, 3413, 1746, 1773}),
                    "ListView3", {45, 960, 8655, 3300});
  Slider3 = place(makePageSlider(this, SliderTip::None), "Slider3", {1200, 4320, 6135, 255});
  setFocusProxy(Text10);
}

void DownloadSearchPage::startSearch() {}

void DownloadSearchPage::startLinkExchange() {
  DownSock.start(context_.proxy.route(),
                 ExchangeTarget::site(context_.endpoints.catalogueHost,
                                      context_.endpoints.directPort));
}

// No search of its own yet: the site's root.
std::string DownloadSearchPage::requestPath(bool) { return "/"; }

void DownloadSearchPage::resetResultDisplay() { ListView3->clear(); }

void DownloadSearchPage::LinkResolution::exchangeResponse(const std::string&) {
  page_.DownSock.close();
}

void DownloadSearchPage::LinkResolution::exchangeFailed(int number, const QString& description) {
  showSocketError(page_.context_.messages, &page_, number, description);
  page_.DownSock.close();
}

}  // namespace netskim
