#include "search/page_check/page_check_page.h"

#include "search/page_check/page_keywords.h"
#include "search/page_check/page_text.h"
#include "net/socket_state.h"
#include "search/page_controls.h"
#include "ui/status_panels.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace netskim {
namespace {

// The address as the connection and the request use it: a host of letters beyond ASCII in
// its ASCII form ("xn--..."), which is what name servers know.
PageAddress pageAddressOf(const QLineEdit* box, std::uint16_t plainPort) {
  PageAddress page = splitPageAddress(typedText(box), plainPort);
  const bool beyondAscii = std::any_of(page.host.begin(), page.host.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80;
  });
  if (beyondAscii) {
    const QByteArray ascii = QUrl::toAce(QString::fromStdString(page.host));
    if (!ascii.isEmpty()) page.host = ascii.toStdString();
  }
  return page;
}

}  // namespace

PageCheckPage::PageCheckPage(PageContext& context, QWidget* parent)
    : SearchPage(context,
                 {.caption = "Specific Page Search",
                  .pageName = "SPS",
                  .socketName = "PageSock",
                  .timerName = "SPSTimer",
                  .timerInterval = 100,
                  .framing = {.headers = HeaderStyle::PageCheck, .reportsConnected = false}},
                 parent) {
  QLabel* addressLabel = addLabel("Label6", QStringLiteral("URL:"), {120, 480, 495, 255});
  // Enter in the address box only moves on to the keywords.
  addressBox_ = addSearchEntry("Text4", addressLabel, {600, 480, 2055, 285}, EnterKey::Ignored);
  QLabel* keywordLabel = addLabel("Label7", QStringLiteral("Keyword/s:"), {2760, 480, 975, 255});
  keywordBox_ =
      addSearchEntry("Text5", keywordLabel, {3600, 480, 2055, 285}, EnterKey::StartsSearch);
  matchMode_ = place(new QComboBox(this), "Combo1", {5760, 480, 1335, 315});
  matchMode_->setAccessibleDescription(QStringLiteral("Match mode"));
  matchMode_->installEventFilter(this);
  connect(matchMode_, &QComboBox::currentIndexChanged, this, [this] { checkAgain(); });
  addSearchButton("Command2", "&Search", {7200, 480, 1215, 375});
  results_ = place(makeReportList(this, {QStringLiteral("Keyword"),
                                         QStringLiteral("Found/Not Found")},
                                  {2540, 2540}),
                   "ListView2", {45, 960, 8655, 3615});
  setFocusProxy(addressBox_);
  connect(addressBox_, &QLineEdit::returnPressed, this, [this] { keywordBox_->setFocus(); });
  cleaning_ = [](std::string_view body, const std::atomic<bool>& stop) {
    return pageText(body, stop);
  };
  worker_.setMaxThreadCount(1);
}

PageCheckPage::~PageCheckPage() {
  stopPageWork();
  worker_.waitForDone();
}

void PageCheckPage::checkPage(const QString& address, const QString& words) {
  addressBox_->setText(address);
  keywordBox_->setText(words);
  if (address.isEmpty()) {
    addressBox_->setFocus();
  } else {
    keywordBox_->setFocus();
    if (!words.isEmpty()) startSearch();
  }
}

void PageCheckPage::startSearch() {
  if (addressBox_->text().isEmpty() || keywordBox_->text().isEmpty()) {
    showNotice(QStringLiteral("Both Fields Are Mandatory!!!"));
    return;
  }
  rememberSearch(addressBox_);
  rememberSearch(keywordBox_);
  stopPageWork();
  statusTimer().start();
  searchButton()->setEnabled(false);
  keywords_.clear();
  results_->clear();
  forgetBody();
  page_ = pageAddressOf(addressBox_, context_.endpoints.directPort);
  startExchange({page_.host, page_.port, page_.hostLine(), page_.secure});
  // The connection is made later, so the list is complete before the socket reports.
  keywords_ = splitKeywords(typedText(keywordBox_));
}

void PageCheckPage::setColumnWidthsAtStartUp() { splitColumnsInHalf(results_); }

void PageCheckPage::fillChoicesAtStartUp() {
  matchMode_->addItems({QStringLiteral("Any Keyword"), QStringLiteral("All Keyword/s"),
                        QStringLiteral("Exact Search")});
  matchMode_->setCurrentIndex(0);
}

std::string PageCheckPage::requestPath(bool) { return page_.path; }

void PageCheckPage::receiveBody(std::string body) {
  checkedKeywordBox_ = typedText(keywordBox_);
  startCheck(std::move(body), cleaning_);
}

void PageCheckPage::checkAgain() {
  // A page on its way is checked in the mode chosen when it comes.
  if (exchange().stateCode() != StateClosed) return;
  if (stopCheck_) {
    checkAgainWhenDone_ = true;
    return;
  }
  if (body().empty()) return;
  // The body holds the cleaned text already.
  startCheck(body(), [](std::string_view text, const std::atomic<bool>&) {
    return std::string(text);
  });
}

bool PageCheckPage::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the closed mode list starts the search as in the keyword box; the open list's
  // keys go to its popup, not here.
  if (watched == matchMode_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      startSearch();
      return true;
    }
  }
  return SearchPage::eventFilter(watched, event);
}

void PageCheckPage::startCheck(std::string body, PageCleaning clean) {
  stopPageWork();
  PageCheckJob job{std::move(body), pageEncoding(), keywords_, matchMode_->currentIndex(),
                   checkedKeywordBox_};
  auto stop = std::make_shared<std::atomic<bool>>(false);
  stopCheck_ = stop;
  ++outstanding_;
  context_.status.setActivity(QStringLiteral("Checking the page"));
  worker_.start([this, job = std::move(job), clean = std::move(clean), stop]() mutable {
    auto outcome = std::make_shared<PageCheckOutcome>(runPageCheck(std::move(job), clean, *stop));
    // The page waits for its worker before it goes, so it is there to take this.
    QMetaObject::invokeMethod(
        this, [this, stop, outcome] { checkDone(stop, std::move(*outcome)); },
        Qt::QueuedConnection);
  });
}

void PageCheckPage::stopPageWork() {
  checkAgainWhenDone_ = false;
  if (stopCheck_) stopCheck_->store(true, std::memory_order_relaxed);
  stopCheck_.reset();
}

void PageCheckPage::checkDone(const std::shared_ptr<std::atomic<bool>>& stop,
                              PageCheckOutcome outcome) {
  --outstanding_;
  if (stop != stopCheck_) return;  // given up: stopped or a new search
  stopCheck_.reset();
  const bool again = std::exchange(checkAgainWhenDone_, false);
  keepBody(std::move(outcome.text));
  if (!body().empty()) showRows(outcome.rows);
  finishPageWork();
  if (again) checkAgain();
}

void PageCheckPage::showRows(const std::vector<CheckRow>& rows) {
  results_->clear();
  for (const CheckRow& row : rows) {
    QStringList texts = {QString::fromStdString(row.keyword)};
    if (!row.result.empty()) texts << QString::fromStdString(row.result);
    results_->addRow(texts);
  }
}

void PageCheckPage::resetResultDisplay() { results_->clear(); }

}  // namespace netskim
