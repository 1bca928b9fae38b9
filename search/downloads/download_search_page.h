#pragma once

#include "net/http_exchange.h"
#include "search/downloads/wait_window.h"
#include "search/keyword_search_page.h"

#include <QPointer>

#include <string>
#include <vector>

namespace netskim {

// "Search For Downloads": programs of a software catalogue, 25 to a result page. Opening a
// row fetches the program's page on a socket of its own and opens the download address it
// gives.
//
// Its controls, by the names the window and the tests know them by:
//   Label13, Text10, Command4  "Keyword/s:", the keyword box, the Search button
//   Label14, Label15           "Files Found:" and the found count as the site writes it
//   ListView3                  the programs: name, description, OS, file size, licence
//   Slider3                    the result page to fetch
//   DownSock                   the link resolution's socket (catalogue framing, no status)
//   Dialog                     the wait window while a program's page is fetched
// and what it keeps:
//   body() (Text12)            the last result page, shown once as it arrives
//   pageLimit() (Text13)       the number of result pages, once a search found more than a
//                              page's worth; kept from search to search
//   redirectLinks() (List10)   each row's redirect link in the site's order: the row n the
//                              site gave (wherever a sort put it) has link n
//   resolvingPath() (Text14)   the request path of the link being resolved
class DownloadSearchPage : public KeywordSearchPage {
 public:
  DownloadSearchPage(PageContext& context, QWidget* parent);

  void setColumnWidthsAtStartUp() override;

  // Connects DownSock to the catalogue (or the proxy) for a program page's request path.
  void startLinkExchange(std::string path);
  // The wait window while a download address is fetched; null otherwise.
  WaitWindow* waitWindow() const { return waitWindow_; }
  const std::vector<std::string>& redirectLinks() const { return redirectLinks_; }
  const std::string& resolvingPath() const { return resolvingPath_; }

 protected:
  std::string requestPath(bool viaProxy) override;
  void showResultPage(const std::string& page) override;
  void clearResults() override;

 private:
  // A double-click on the list (or Enter in it) resolves the selected rows' links, one
  // after the other on the one socket, so the last of them is the one resolved.
  void resolveSelectedLinks();
  void showWaitWindow();
  void closeWaitWindow();
  void openDownload(const std::string& programPage, const PageEncoding& encoding);
  void reportLinkFailure(int number, const QString& description);

  // The link resolution's side of DownSock: it shows no status text at all, and its error
  // report leaves the status bar alone. (The page's own listener base is private, hence the
  // qualified name.)
  class LinkResolution final : public netskim::ExchangeListener {
   public:
    explicit LinkResolution(DownloadSearchPage& page) : page_(page) {}
    void exchangeActivity(const QString&) override {}
    void exchangeResponse(std::string body, const PageEncoding& encoding) override {
      page_.openDownload(body, encoding);
    }
    void exchangeFailed(int number, const QString& description) override {
      page_.reportLinkFailure(number, description);
    }

   private:
    DownloadSearchPage& page_;
  };

  std::vector<std::string> redirectLinks_;
  std::string resolvingPath_;
  LinkResolution linkResolution_{*this};
  // Made after the listener it holds on to; nothing is asked of it before the socket connects.
  HttpExchange linkSocket_;
  // Owned by the main window; it deletes itself once closed.
  QPointer<WaitWindow> waitWindow_;
};

}  // namespace netskim
