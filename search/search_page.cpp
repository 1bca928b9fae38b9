#include "search/search_page.h"

#include "net/socket_state.h"
#include "search/search_history_book.h"
#include "settings/proxy_settings.h"
#include "settings/site_route.h"
#include "ui/message_boxes.h"
#include "ui/status_panels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace netskim {

SearchPage::SearchPage(PageContext& context, const Traits& traits, QWidget* parent)
    : QFrame(parent),
      context_(context),
      caption_(QString::fromLatin1(traits.caption)),
      exchange_(traits.socketName, traits.framing, *this, this) {
  setObjectName(QString::fromLatin1(traits.pageName));
  setFrameShape(QFrame::NoFrame);
  exchange_.setTrustedCertificates(context.trustedCertificates);
  statusTimer_.setObjectName(QString::fromLatin1(traits.timerName));
  statusTimer_.setInterval(traits.timerInterval);
  connect(&statusTimer_, &QTimer::timeout, this, [this] {
    context_.status.setConnectionState(QString::fromLatin1(socketStateText(exchange_.stateCode())));
  });
}

void SearchPage::startExchange(const std::string& siteHost) {
  exchange_.start(context_.sites.route(),
                  ExchangeTarget::site(siteHost, context_.endpoints.directPort),
                  [this](bool viaProxy) { return requestPath(viaProxy); });
}

void SearchPage::startExchange(const ExchangeTarget& target) {
  exchange_.start(context_.proxy.route(), target,
                  [this](bool viaProxy) { return requestPath(viaProxy); });
}

bool SearchPage::stop() {
  if (exchange_.stateCode() == StateClosed && !pageWorkRunning()) return false;
  stopPageWork();
  forgetBody();
  returnToIdle(ActivityPanel::Emptied);
  resetResultDisplay();
  return true;
}

void SearchPage::exchangeActivity(const QString& text) { context_.status.setActivity(text); }

void SearchPage::exchangeResponse(std::string body, const PageEncoding& encoding) {
  pageEncoding_ = encoding;
  receiveBody(std::move(body));
  if (pageWorkRunning()) {
    // The socket's part is over; the tab comes to rest when the page's work is done.
    closeExchange();
    return;
  }
  returnToIdle(ActivityPanel::Emptied);
}

void SearchPage::exchangeFailed(int number, const QString& description) {
  exchangeFailing();
  showSocketError(context_.messages, this, number, description);
  returnToIdle(ActivityPanel::Kept);
}

void SearchPage::returnToIdle(ActivityPanel activity) {
  if (activity == ActivityPanel::Emptied) context_.status.setActivity(QString());
  if (searchButton_) searchButton_->setEnabled(true);
  closeExchange();
}

void SearchPage::closeExchange() {
  context_.status.setConnectionState(QStringLiteral("Closed"));
  statusTimer_.stop();
  exchange_.close();
}

QLabel* SearchPage::addLabel(const char* name, const QString& text, TwipsBox box) {
  auto* label = place(new QLabel(text, this), name, box);
  // Counts and times come from pages anyone can write: never read as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLineEdit* SearchPage::addSearchEntry(const char* name, QLabel* label, TwipsBox box,
                                      EnterKey enter) {
  auto* entry = place(new QLineEdit(this), name, box);
  // Screen readers and UI automation find the box by its label.
  if (label) label->setBuddy(entry);
  if (context_.history) context_.history->attach(entry);
  connect(entry, &QLineEdit::textChanged, this, [this] {
    if (searchButton_) searchButton_->setEnabled(true);
  });
  if (enter == EnterKey::StartsSearch)
    connect(entry, &QLineEdit::returnPressed, this, [this] { startSearch(); });
  return entry;
}

QPushButton* SearchPage::addSearchButton(const char* name, const char* caption, TwipsBox box) {
  searchButton_ = place(new QPushButton(QString::fromLatin1(caption), this), name, box);
  searchButton_->setAutoDefault(false);
  connect(searchButton_, &QPushButton::clicked, this, [this] { startSearch(); });
  return searchButton_;
}

SearchPage::KeywordRow SearchPage::addKeywordRow(const KeywordRowLayout& layout) {
  QLabel* label =
      addLabel(layout.labelName, QString::fromLatin1(layout.labelText), layout.labelBox);
  QLineEdit* entry =
      addSearchEntry(layout.entryName, label, layout.entryBox, EnterKey::StartsSearch);
  return {label, entry,
          addSearchButton(layout.buttonName, layout.buttonCaption, layout.buttonBox)};
}

void SearchPage::rememberSearch(const QLineEdit* box) {
  if (context_.history) context_.history->remember(box);
}

bool SearchPage::keywordsGiven(const QLineEdit* keywordBox) {
  if (!keywordBox->text().isEmpty()) return true;
  showNotice(QStringLiteral("Please enter keyword/s to search!!!"));
  return false;
}

void SearchPage::showNotice(const QString& text) {
  context_.messages.show(this, MessageIcon::Information, kProductName, text);
}

}  // namespace netskim
