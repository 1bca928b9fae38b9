#pragma once

#include "search/page_check/page_address.h"
#include "search/page_check/page_check_job.h"
#include "search/result_list.h"
#include "search/search_page.h"

#include <QThreadPool>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace netskim {

// "Specific Page Search": fetches one page and reports each keyword Found or Not Found.
//
// Its controls, by the names the window and the tests know them by:
//   Label6, Text4    "URL:" and the page's address (Enter moves on to the keywords)
//   Label7, Text5    "Keyword/s:" and the keywords
//   Combo1           the match mode: "Any Keyword", "All Keyword/s", "Exact Search"; a
//                    change checks the fetched text again, Enter starts the search
//   Command2         the Search button
//   ListView2        a row per keyword, "Found" or "Not Found", or a message alone
// and what it keeps:
//   body() (Text6)       the page, its quotes and tags removed, once its check is shown
//   keywords() (List5)   the keywords to check, each with the blank that followed it
//
// A hostile page can take seconds to clean, so the cleaning and the check run on a worker
// thread while the window goes on. Until the check comes back the tab is busy (its status
// says so); a stop or a new search gives it up, and what a given-up check finds is dropped.
class PageCheckPage : public SearchPage {
 public:
  PageCheckPage(PageContext& context, QWidget* parent);
  ~PageCheckPage() override;

  void startSearch() override;
  // A check asked from outside the window (the command line): the boxes take the address and
  // the words, and the check starts as the Search button starts it once both are given;
  // otherwise the first empty box takes the keyboard.
  void checkPage(const QString& address, const QString& words);
  // The first word is the page's address, the rest its keywords.
  void searchFromOutside(const QStringList& words) override {
    checkPage(words.value(0), words.mid(1).join(u' '));
  }
  void setColumnWidthsAtStartUp() override;
  void fillChoicesAtStartUp() override;
  // The body goes to the worker; it comes back without its quotes and tags.
  void receiveBody(std::string body) override;
  ResultList* resultList() const override { return results_; }

  const std::vector<std::string>& keywords() const { return keywords_; }

  // The cleaning the checks run: pageText unless a test holds it.
  void setCleaning(PageCleaning cleaning) { cleaning_ = std::move(cleaning); }
  // Whether a check handed to the worker has not come back yet, given-up ones included.
  bool checksOutstanding() const { return outstanding_ > 0; }

 protected:
  std::string requestPath(bool viaProxy) override;
  void resetResultDisplay() override;
  bool pageWorkRunning() const override { return stopCheck_ != nullptr; }
  void stopPageWork() override;

 private:
  // On the window's thread, when a check comes back: the one under way keeps its text and
  // shows its rows, unless the page had no text left.
  void checkDone(const std::shared_ptr<std::atomic<bool>>& stop, PageCheckOutcome outcome);
  void showRows(const std::vector<CheckRow>& rows);
  // Hands the text to the worker: cleaned by `clean`, then checked in the chosen mode.
  void startCheck(std::string body, PageCleaning clean);
  // The match mode changed: the text already fetched is checked again, no new request.
  void checkAgain();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QLineEdit* addressBox_;
  QLineEdit* keywordBox_;
  QComboBox* matchMode_;
  ResultList* results_;
  std::vector<std::string> keywords_;
  // The keyword box as the fetched page was checked for (the exact search looks for it).
  std::string checkedKeywordBox_;
  // The mode changed while a check ran: the text it gives is checked again.
  bool checkAgainWhenDone_ = false;
  // Where the page of the check under way is: host and path from the address box.
  PageAddress page_;

  PageCleaning cleaning_;
  // The flag that stops the check under way, none while none runs; a check that comes back
  // with another flag was given up, and what it found is dropped.
  std::shared_ptr<std::atomic<bool>> stopCheck_;
  int outstanding_ = 0;
  // One worker: a given-up check ends soon, and two pages are never held at once.
  QThreadPool worker_;
};

}  // namespace netskim
