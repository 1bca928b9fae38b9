#pragma once

#include "net/http_exchange.h"
#include "search/page_context.h"

#include <QFrame>
#include <QTimer>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QSlider;

namespace netskim {

// What every tab page shares: its socket and status timer, its Search button, the hand-over
// of a response into the page's hidden box, the error report and the stop command.
class SearchPage : public QFrame {
 public:
  struct Traits {
    const char* pageName;   // "STI", "SPS", ...
    const char* timerName;  // "STITimer", ...
    int timerInterval;      // milliseconds
    HeaderStyle headers = HeaderStyle::Search;
    bool reportsConnected = true;
  };

  SearchPage(PageContext& context, const Traits& traits, QWidget* parent);

  // Starts an exchange on the page's socket with the site's host (or the proxy); the path
  // and query are asked for when the socket is connected.
  void startExchange(const std::string& siteHost, std::function<std::string()> pathAndQuery);

  // The stop command for this page: false when nothing was running (and nothing changed).
  bool stop();

  HttpExchange& exchange() { return exchange_; }
  QTimer& statusTimer() { return statusTimer_; }
  QPushButton* searchButton() const { return searchButton_; }

 protected:
  void setSearchButton(QPushButton* button) { searchButton_ = button; }
  // False, after telling the user, when the keyword box is exactly empty (blanks count).
  bool keywordsGiven(const QLineEdit* keywordBox);
  // The first window of a new search: pages 1 to 10 on page 1, disabled until results come.
  static void resetPageSlider(QSlider* slider);
  void showNotice(const QString& text);
  // Puts the response body into the page's hidden box, which runs the page's parser.
  virtual void receiveBody(const std::string& body) = 0;
  // Empties the hidden box (a stop).
  virtual void clearBody() = 0;
  // Puts the result display back to empty (a stop).
  virtual void resetResultDisplay() = 0;

  PageContext& context_;

 private:
  void finishExchange();
  void reportError(int number, const QString& description);

  HttpExchange exchange_;
  QTimer statusTimer_;
  QPushButton* searchButton_ = nullptr;
};

}  // namespace netskim
