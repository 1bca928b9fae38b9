#include "search/search_page.h"

#include "app/message_boxes.h"
#include "app/status_panels.h"
#include "net/socket_state.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace netskim {

SearchPage::SearchPage(PageContext& context, const Traits& traits, QWidget* parent)
    : QFrame(parent),
      context_(context),
      exchange_(traits.headers, traits.reportsConnected, this) {
  setObjectName(QString::fromLatin1(traits.pageName));
  setFrameShape(QFrame::NoFrame);
  statusTimer_.setObjectName(QString::fromLatin1(traits.timerName));
  statusTimer_.setInterval(traits.timerInterval);
  connect(&statusTimer_, &QTimer::timeout, this, [this] {
    context_.status.setPanel1(
        QString::fromLatin1(socketStateText(exchange_.stateCode())));
  });
}

void SearchPage::startExchange(const std::string& siteHost,
                               std::function<std::string()> pathAndQuery) {
  exchange_.setHooks({
      std::move(pathAndQuery),
      [this](const QString& text) { context_.status.setPanel2(text); },
      [this](const std::string& body) {
        receiveBody(body);
        finishExchange();
      },
      [this](int number, const QString& description) { reportError(number, description); },
  });
  exchange_.start(context_.proxy(), siteHost, context_.endpoints.directPort);
}

void SearchPage::finishExchange() {
  context_.status.setPanel2(QString());
  context_.status.setPanel1(QStringLiteral("Closed"));
  if (searchButton_) searchButton_->setEnabled(true);
  statusTimer_.stop();
  exchange_.close();
}

void SearchPage::reportError(int number, const QString& description) {
  context_.messages.show(this, MessageIcon::Exclamation, QStringLiteral("Error"),
                         QStringLiteral("Error occurred.\r\nError #: %1\r\n%2")
                             .arg(QString::number(number), description));
  context_.status.setPanel1(QStringLiteral("Closed"));
  if (searchButton_) searchButton_->setEnabled(true);
  statusTimer_.stop();
}

bool SearchPage::keywordsGiven(const QLineEdit* keywordBox) {
  if (!keywordBox->text().isEmpty()) return true;
  showNotice(QStringLiteral("Please enter keyword/s to search!!!"));
  return false;
}

void SearchPage::resetPageSlider(QSlider* slider) {
  // Changes made by the program are no page changes.
  const QSignalBlocker quiet(slider);
  slider->setRange(1, 10);
  slider->setValue(1);
  slider->setEnabled(false);
}

void SearchPage::showNotice(const QString& text) {
  context_.messages.show(this, MessageIcon::Information, kProductName, text);
}

bool SearchPage::stop() {
  if (exchange_.stateCode() == StateClosed) return false;
  clearBody();
  context_.status.setPanel2(QString());
  context_.status.setPanel1(QStringLiteral("Closed"));
  if (searchButton_) searchButton_->setEnabled(true);
  statusTimer_.stop();
  resetResultDisplay();
  exchange_.close();
  return true;
}

}  // namespace netskim
