#include "app/live_search_dialog.h"

#include "app/live_search.h"
#include "ui/message_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace netskim {
namespace {

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

const QString kNoAddress = QStringLiteral(
    "The address must be an http:// or https:// address of an instance, such as "
    "http://127.0.0.1:8888/");

const QString kTooLong =
    QStringLiteral("The address is longer than the %1 characters that live search keeps.")
        .arg(kLongestInstanceAddress);

// Stored encoded, which may be longer than typed.
bool isTooLong(const QUrl& address) {
  return address.toEncoded().size() > kLongestInstanceAddress;
}

}  // namespace

LiveSearchDialog::LiveSearchDialog(LiveSearch& live, MessageBoxes& messages, QWidget* owner)
    : QDialog(owner), live_(live), messages_(messages) {
  setObjectName(QStringLiteral("LiveSearch"));
  setWindowTitle(QStringLiteral("Netskim - Live Search"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);

  auto* about = named(new QLabel(QStringLiteral(
                          "The search tabs search a SearXNG instance with its JSON output on "
                          "(search: formats: [html, json] in its settings.yml). Only the "
                          "search is sent to it. An empty address searches the sites as "
                          "before."),
                                 this),
                      "aboutLiveSearch");
  about->setWordWrap(true);
  about->setTextFormat(Qt::PlainText);
  addressLabel = named(new QLabel(QStringLiteral("&Instance address:"), this), "addressLabel");
  addressBox = named(new QLineEdit(this), "addressBox");
  addressLabel->setBuddy(addressBox);
  addressBox->setMinimumWidth(320);
  addressBox->setPlaceholderText(QStringLiteral("http://127.0.0.1:8888/"));
  addressBox->setAccessibleDescription(
      QStringLiteral("The address of the SearXNG instance that the search tabs ask; empty "
                     "turns live search off"));
  addressBox->setText(QString::fromUtf8(live_.instance().toEncoded()));

  testButton = named(new QPushButton(QStringLiteral("&Test"), this), "testButton");
  testButton->setAccessibleDescription(
      QStringLiteral("Asks the instance for one search and says what it found"));
  // Enter on the focused Test tests; elsewhere in the dialog it is OK's.
  testButton->setAutoDefault(true);
  testResult = named(new QLabel(this), "testResult");
  testResult->setTextFormat(Qt::PlainText);
  testResult->setWordWrap(true);
  // Reached by Tab after the Test button, and its words can be selected and copied.
  testResult->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  testResult->setFocusPolicy(Qt::TabFocus);
  testResult->setAccessibleDescription(QStringLiteral("What the last test found"));
  testResult->setMinimumWidth(320);

  okButton = named(new QPushButton(QStringLiteral("&OK"), this), "okButton");
  cancelButton = named(new QPushButton(QStringLiteral("&Cancel"), this), "cancelButton");
  okButton->setDefault(true);
  connect(testButton, &QPushButton::clicked, this, [this] { test(); });
  connect(okButton, &QPushButton::clicked, this, &LiveSearchDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &LiveSearchDialog::reject);

  auto* address = new QGridLayout;
  address->addWidget(addressLabel, 0, 0);
  address->addWidget(addressBox, 0, 1);
  address->addWidget(testButton, 0, 2);
  address->addWidget(testResult, 1, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(about);
  outer->addLayout(address);
  outer->addSpacing(6);
  outer->addLayout(buttons);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(addressBox, testButton);
  setTabOrder(testButton, testResult);
  setTabOrder(testResult, okButton);
  setTabOrder(okButton, cancelButton);
  addressBox->setFocus();
}

void LiveSearchDialog::showResult(const QString& text) {
  testResult->setText(text);
  testResult->setAccessibleName(text);
}

void LiveSearchDialog::test() {
  const std::optional<QUrl> address = instanceAddress(addressBox->text());
  if (!address || address->isEmpty()) {
    showResult(kNoAddress);
    return;
  }
  if (isTooLong(*address)) {
    showResult(kTooLong);
    return;
  }
  // The button keeps the keyboard while the instance is asked; one test at a time.
  if (testing_) return;
  testing_ = true;
  showResult(QStringLiteral("Asking the instance..."));
  QPointer<LiveSearchDialog> self(this);
  live_.check(*address, [self](gateway::InstanceCheck found) {
    if (!self) return;
    self->testing_ = false;
    self->showResult(found.words);
  });
}

void LiveSearchDialog::accept() {
  const std::optional<QUrl> address = instanceAddress(addressBox->text());
  if (!address) {
    messages_.show(this, MessageIcon::Information, kProductName, kNoAddress);
    return;
  }
  if (isTooLong(*address)) {
    messages_.show(this, MessageIcon::Information, kProductName, kTooLong);
    return;
  }
  if (const std::optional<std::string> failure = live_.setInstance(*address)) {
    messages_.show(this, MessageIcon::Exclamation, kProductName,
                   QStringLiteral("The live search setting could not be saved to %1:\r\n%2")
                       .arg(QString::fromStdString(live_.settingsFile()),
                            QString::fromStdString(*failure)));
  }
  QDialog::accept();
}

}  // namespace netskim
