#include "search/page_check/page_check_page.h"

#include "search/page_check/page_keywords.h"
#include "search/page_check/page_text.h"
#include "search/page_controls.h"
#include "ui/status_panels.h"

#include <QComboBox>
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
                 {"Specific Page Search", "SPS", "PageSock", "SPSTimer", 100,
                  {HeaderStyle::PageCheck, false}},
                 parent) {
  QLabel* addressLabel = addLabel("Label6", QStringLiteral("URL:"), {120, 480, 495, 255});
  // Enter in the address box only moves on to the keywords.
  addressBox_ = addSearchEntry("Text4", addressLabel, {600, 480, 2055, 285}, EnterKey::Ignored);
  QLabel* keywordLabel = addLabel("Label7", QStringLiteral("Keyword/s:"), {2760, 480, 975, 255});
  keywordBox_ =
      addSearchEntry("Text5", keywordLabel, {3600, 480, 2055, 285}, EnterKey::StartsSearch);
  matchMode_ = place(new QComboBox(this), "Combo1", {5760, 480, 1335, 315});
  matchMode_->setAccessibleDescription(QStringLiteral("Match mode"));
  addSearchButton("Command2", "&Search", {7200, 480, 1215, 375});
  results_ = place(makeReportList(this, {QStringLiteral("Keyword"),
                                         QStringLiteral("Found/Not Found")},
                                  {2540, 2540}),
                   "ListView2", {45, 960, 8655, 3615});
  setFocusProxy(addressBox_);
  connect(addressBox_, &QLineEdit::returnPressed, this, [this] { keywordBox_->setFocus(); });
  body_.onChange([this](const std::string& text) { showCheck(text); });
  cleaning_ = [](std::string_view body, const std::atomic<bool>& stop) {
    return pageText(body, stop);
  };
  worker_.setMaxThreadCount(1);
}

PageCheckPage::~PageCheckPage() {
  stopPageWork();
  worker_.waitForDone();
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
  body_.set({});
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
  stopPageWork();
  PageCheckJob job{std::move(body), pageEncoding(), keywords_, matchMode_->currentIndex(),
                   typedText(keywordBox_)};
  auto stop = std::make_shared<std::atomic<bool>>(false);
  stopCheck_ = stop;
  ++outstanding_;
  context_.status.setActivity(QStringLiteral("Checking the page"));
  worker_.start([this, job = std::move(job), clean = cleaning_, stop]() mutable {
    auto outcome = std::make_shared<PageCheckOutcome>(runPageCheck(std::move(job), clean, *stop));
    // The page waits for its worker before it goes, so it is there to take this.
    QMetaObject::invokeMethod(
        this, [this, stop, outcome] { checkDone(stop, std::move(*outcome)); },
        Qt::QueuedConnection);
  });
}

void PageCheckPage::stopPageWork() {
  if (stopCheck_) stopCheck_->store(true, std::memory_order_relaxed);
  stopCheck_.reset();
}

void PageCheckPage::checkDone(const std::shared_ptr<std::atomic<bool>>& stop,
                              PageCheckOutcome outcome) {
  --outstanding_;
  if (stop != stopCheck_) return;  // given up: stopped or a new search
  stopCheck_.reset();
  rows_ = std::move(outcome.rows);
  body_.set(std::move(outcome.text));
  rows_.clear();
  finishPageWork();
}

void PageCheckPage::showCheck(const std::string& text) {
  if (text.empty()) return;
  results_->clear();
  for (const CheckRow& row : rows_) {
    auto* item = new QTreeWidgetItem(results_, {QString::fromStdString(row.keyword)});
    if (!row.result.empty()) item->setText(1, QString::fromStdString(row.result));
  }
}

void PageCheckPage::resetResultDisplay() { results_->clear(); }

}  // namespace netskim
