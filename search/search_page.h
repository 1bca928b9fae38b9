#pragma once

#include "net/http_exchange.h"
#include "search/page_context.h"
#include "ui/twips.h"

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace netskim {

class ResultList;

// A tab page: one search tool with its controls, its socket and its status timer. The main
// window constructs each page and meets it only through this contract: the tab's caption, its
// search start, its part of start-up, its controls for the proportional layout, and the stop
// command. The page hands its exchange the request to send, and the exchange hands the page
// the response body once.
class SearchPage : public QFrame, private ExchangeListener {
 public:
  struct Traits {
    const char* caption;     // the tab's caption, "Search The Internet", ...
    const char* pageName;    // "STI", "SPS", ...
    const char* socketName;  // "NetSock", "PageSock", ...
    const char* timerName;   // "STITimer", ...
    int timerInterval;       // milliseconds
    ExchangeFraming framing = {};
  };

  SearchPage(PageContext& context, const Traits& traits, QWidget* parent);

  QString caption() const { return caption_; }

  // The search start: the Search button, and Enter in the keyword box.
  virtual void startSearch() = 0;

  // The tab's part of start-up. The window calls every page at each of these steps, in this
  // order: the embedded viewer's blank page (after the layout is recorded), the column widths
  // (after the window has its start size), the choice lists.
  virtual void showBlankPageAtStartUp() {}
  virtual void setColumnWidthsAtStartUp() {}
  virtual void fillChoicesAtStartUp() {}
  // The tab is likely to come to the front soon (the pointer is over its tab, Ctrl+Tab turns
  // towards it): what its first show would wait for may begin now.
  virtual void prepareToShow() {}

  // The page's controls for the proportional layout, in the order they were placed.
  const std::vector<QWidget*>& layoutControls() const { return layoutControls_; }

  // Takes a response body, as the exchange hands it over once the server has closed: a
  // keyword tab shows it as a result page, the page check checks it.
  virtual void receiveBody(std::string body) = 0;
  // What the page keeps of the last body: the result page (the page check: the text its check
  // ran on); empty before the first, and again once a new search starts or a stop ends one.
  const std::string& body() const { return body_; }

  // A search asked from outside the window (the command line's words): the page takes them
  // into its boxes and searches as its Search button would once it has what it needs;
  // otherwise its first empty box takes the keyboard.
  virtual void searchFromOutside(const QStringList& words) = 0;

  // The tab's list of results, which the window's filter command narrows; none on a tab
  // without one.
  virtual ResultList* resultList() const { return nullptr; }

  // Starts an exchange on the page's socket with the site (or the proxy); the request path is
  // built (requestPath) when the socket is connected. The tab's own search site, named by its
  // host alone, is reached on the direct port by the route to the search sites; any other
  // target (the page check's page) as the proxy settings say.
  void startExchange(const std::string& siteHost);
  void startExchange(const ExchangeTarget& target);
  // The stop command for this page: false when nothing was running (and nothing changed).
  // The exchange runs, or the page's own work after it.
  bool stop();

  HttpExchange& exchange() { return exchange_; }
  QTimer& statusTimer() { return statusTimer_; }
  QPushButton* searchButton() const { return searchButton_; }

 protected:
  // What Enter in an entry box does.
  enum class EnterKey { StartsSearch, Ignored };

  // The names, captions and places of a keyword row: a label, its entry box and the Search
  // button.
  struct KeywordRowLayout {
    const char* labelName;
    const char* labelText;
    TwipsBox labelBox;
    const char* entryName;
    TwipsBox entryBox;
    const char* buttonName;
    const char* buttonCaption;
    TwipsBox buttonBox;
  };
  // The label, the entry box and the button, for std::tie.
  using KeywordRow = std::tuple<QLabel*, QLineEdit*, QPushButton*>;

  // Places a control on the page, named as the program names it, and lists it for the layout.
  template <typename Control>
  Control* place(Control* control, const char* name, TwipsBox box) {
    layoutControls_.push_back(placeInTwips(control, name, box));
    return control;
  }
  // A label whose text is shown as it is, markup included.
  QLabel* addLabel(const char* name, const QString& text, TwipsBox box);
  // An entry box labelled by `label`, offering its earlier searches; every edit enables the
  // Search button again.
  QLineEdit* addSearchEntry(const char* name, QLabel* label, TwipsBox box, EnterKey enter);
  // The page's Search button; a click starts the search.
  QPushButton* addSearchButton(const char* name, const char* caption, TwipsBox box);
  // The label, keyword box and Search button of the keyword tabs.
  KeywordRow addKeywordRow(const KeywordRowLayout& layout);

  // The box's text goes into its earlier searches (see SearchHistoryBook).
  void rememberSearch(const QLineEdit* box);
  // False, after telling the user, when the keyword box is exactly empty (blanks count).
  bool keywordsGiven(const QLineEdit* keywordBox);
  void showNotice(const QString& text);

  // The path and query of the request, built when the socket is connected.
  virtual std::string requestPath(bool viaProxy) = 0;
  void keepBody(std::string body) { body_ = std::move(body); }
  // Its memory goes to the exchange, for the next page.
  void forgetBody() { exchange_.reuseStorage(std::exchange(body_, {})); }
  // A field the parser cut from the last page received, read by that page's encoding.
  QString fieldText(std::string_view bytes) const { return pageEncoding_.text(bytes); }
  const PageEncoding& pageEncoding() const { return pageEncoding_; }
  // Puts the result display back to empty (a stop).
  virtual void resetResultDisplay() = 0;
  // The exchange failed, and the user is told why next: what the page puts right first (a
  // keyword tab's page change goes back to the page it shows).
  virtual void exchangeFailing() {}
  // Work the page goes on with once its exchange has ended (the page check's cleaning): while
  // it runs the tab is not at rest, and the stop command gives it up.
  virtual bool pageWorkRunning() const { return false; }
  virtual void stopPageWork() {}
  // That work is done: the tab comes to rest as at the end of an exchange.
  void finishPageWork() { returnToIdle(ActivityPanel::Emptied); }

  PageContext& context_;

 private:
  enum class ActivityPanel { Emptied, Kept };

  void exchangeActivity(const QString& text) final;
  void exchangeResponse(std::string body, const PageEncoding& encoding) final;
  void exchangeFailed(int number, const QString& description) final;
  // The page at rest: "Closed" in panel 1, Search enabled, the timer stopped, the socket
  // closed; panel 2 emptied unless an error report keeps its last activity.
  void returnToIdle(ActivityPanel activity);
  // The connection panel says "Closed", its timer stops and the socket is closed.
  void closeExchange();

  QString caption_;
  std::string body_;
  HttpExchange exchange_;
  // The encoding of the page last handed over; windows-1252 before the first.
  PageEncoding pageEncoding_;
  QTimer statusTimer_;
  QPushButton* searchButton_ = nullptr;
  std::vector<QWidget*> layoutControls_;
};

}  // namespace netskim
