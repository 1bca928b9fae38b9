#pragma once

#include "net/http_exchange.h"
#include "search/search_page.h"
#include "ui/hidden_text.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;
class QTreeWidget;

namespace netskim {

// "Search For Downloads": programs of a software catalogue, 25 to a result page. A row's link
// is resolved into its download address on a socket of its own.
class DownloadSearchPage : public SearchPage {
 public:
  DownloadSearchPage(PageContext& context, QWidget* parent);

  void startSearch() override;
  HiddenText& bodyBox() override { return Text12; }

  // Connects DownSock to the catalogue (or the proxy) for the request path in Text14.
  void startLinkExchange();

  QLabel* Label13;
  QLineEdit* Text10;
  QPushButton* Command4;
  QLabel* Label14;
  QLabel* Label15;
  QTreeWidget* ListView3;
  QSlider* Slider3;
  // The link resolution's socket: catalogue framing, no "Connected", no timer.
  HttpExchange DownSock;

  // Hidden working storage: the response body, the page limit, the link being resolved and
  // the program page links.
  HiddenText Text12;
  HiddenText Text13;
  HiddenText Text14;
  std::vector<std::string> List10;

 protected:
  std::string requestPath(bool viaProxy) override;
  void resetResultDisplay() override;

 private:
  // The link resolution's side of DownSock: it shows no status text at all, and its error
  // report leaves the status bar alone. (The page's own listener base is private, hence the
  // qualified name.)
  class LinkResolution final : public netskim::ExchangeListener {
   public:
    explicit LinkResolution(DownloadSearchPage& page) : page_(page) {}
    std::string requestPath(bool) override { return page_.Text14.text(); }
    void exchangeActivity(const QString&) override {}
    void exchangeResponse(const std::string&) override;
    void exchangeFailed(int number, const QString& description) override;

   private:
    DownloadSearchPage& page_;
  };

  // Made after DownSock, which only holds on to it: nothing is asked of it before the
  // socket connects.
  LinkResolution linkResolution_{*this};
};

}  // namespace netskim
