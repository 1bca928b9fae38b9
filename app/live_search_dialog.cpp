#include "app/live_search_dialog.h"

#include "app/live_search.h"
#include "ui/message_boxes.h"

#include <QComboBox>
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

const QString kNoLanguage = QStringLiteral(
    "The language must be a code such as de or en-US, or empty for the instance's default.");

// Stored encoded, which may be longer than typed.
bool isTooLong(const std::vector<QUrl>& addresses) {
  return addressesText(addresses).toUtf8().size() > kLongestInstanceAddress;
}

// The choices of a box, in the order of the options' own values.
const char* const kTimeRanges[] = {"Any time", "Past day", "Past week", "Past month",
                                   "Past year"};
const char* const kSafeSearches[] = {"The instance's default", "Off", "Moderate", "Strict"};

template <std::size_t N>
QComboBox* choiceBox(QWidget* owner, const char* const (&choices)[N], int chosen) {
  auto* box = new QComboBox(owner);
  for (const char* choice : choices) box->addItem(QString::fromLatin1(choice));
  box->setCurrentIndex(chosen);
  return box;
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
                          "search is sent to it. Several addresses, between blanks, are asked "
                          "in turn when one does not answer. An empty address searches the "
                          "sites as before."),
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
      QStringLiteral("The addresses of the SearXNG instances that the search tabs ask, in "
                     "order, between blanks; empty turns live search off"));
  addressBox->setText(addressesText(live_.instances()));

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

  const LiveSearchOptions& options = live_.options();
  languageLabel = named(new QLabel(QStringLiteral("&Language:"), this), "languageLabel");
  languageBox = named(new QLineEdit(QString::fromStdString(options.language), this),
                      "languageBox");
  languageLabel->setBuddy(languageBox);
  languageBox->setMaxLength(35);
  languageBox->setPlaceholderText(QStringLiteral("the instance's default"));
  languageBox->setAccessibleDescription(
      QStringLiteral("The language searched in, a code such as de or en-US; empty: the "
                     "instance's default"));
  timeRangeLabel = named(new QLabel(QStringLiteral("Ti&me range:"), this), "timeRangeLabel");
  timeRangeBox = named(choiceBox(this, kTimeRanges, static_cast<int>(options.timeRange)),
                       "timeRangeBox");
  timeRangeLabel->setBuddy(timeRangeBox);
  timeRangeBox->setAccessibleDescription(QStringLiteral("How recent the results are"));
  safeSearchLabel = named(new QLabel(QStringLiteral("&Safe search:"), this), "safeSearchLabel");
  safeSearchBox = named(choiceBox(this, kSafeSearches, static_cast<int>(options.safeSearch)),
                        "safeSearchBox");
  safeSearchLabel->setBuddy(safeSearchBox);
  safeSearchBox->setAccessibleDescription(
      QStringLiteral("Whether the instance leaves out results for adults"));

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
  address->addWidget(languageLabel, 2, 0);
  address->addWidget(languageBox, 2, 1);
  address->addWidget(timeRangeLabel, 3, 0);
  address->addWidget(timeRangeBox, 3, 1);
  address->addWidget(safeSearchLabel, 4, 0);
  address->addWidget(safeSearchBox, 4, 1);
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
  setTabOrder(testResult, languageBox);
  setTabOrder(languageBox, timeRangeBox);
  setTabOrder(timeRangeBox, safeSearchBox);
  setTabOrder(safeSearchBox, okButton);
  setTabOrder(okButton, cancelButton);
  addressBox->setFocus();
}

void LiveSearchDialog::showResult(const QString& text) {
  testResult->setText(text);
  testResult->setAccessibleName(text);
}

LiveSearchOptions LiveSearchDialog::chosenOptions() const {
  LiveSearchOptions options;
  options.language = languageBox->text().trimmed().toStdString();
  options.timeRange = static_cast<LiveSearchOptions::TimeRange>(timeRangeBox->currentIndex());
  options.safeSearch =
      static_cast<LiveSearchOptions::SafeSearch>(safeSearchBox->currentIndex());
  return options;
}

void LiveSearchDialog::test() {
  const std::optional<std::vector<QUrl>> addresses = instanceAddresses(addressBox->text());
  if (!addresses || addresses->empty()) {
    showResult(kNoAddress);
    return;
  }
  if (isTooLong(*addresses)) {
    showResult(kTooLong);
    return;
  }
  // The button keeps the keyboard while the instance is asked; one test at a time.
  if (testing_) return;
  testing_ = true;
  showResult(addresses->size() == 1 ? QStringLiteral("Asking the instance...")
                                    : QStringLiteral("Asking the instances..."));
  testEach(*addresses, 0, {});
}

void LiveSearchDialog::testEach(std::vector<QUrl> addresses, std::size_t next,
                                QStringList said) {
  QPointer<LiveSearchDialog> self(this);
  const QUrl address = addresses[next];
  live_.check(address, [self, addresses = std::move(addresses), next,
                        said = std::move(said)](gateway::InstanceCheck found) mutable {
    if (!self) return;
    // One address is told as before; several each on a line, by name.
    said << (addresses.size() == 1 ? found.words
                                   : addresses[next].toDisplayString() + QStringLiteral(": ") +
                                         found.words);
    if (next + 1 < addresses.size()) {
      self->testEach(std::move(addresses), next + 1, std::move(said));
      return;
    }
    self->testing_ = false;
    self->showResult(said.join(QLatin1Char('\n')));
  });
}

void LiveSearchDialog::accept() {
  QString refused;
  const std::optional<std::vector<QUrl>> addresses =
      instanceAddresses(addressBox->text(), &refused);
  if (!addresses) {
    // Among several, the one that is none is named.
    const bool several = refused != addressBox->text().trimmed();
    messages_.show(this, MessageIcon::Information, kProductName,
                   several ? kNoAddress + QStringLiteral(":\r\n") + refused : kNoAddress);
    return;
  }
  if (isTooLong(*addresses)) {
    messages_.show(this, MessageIcon::Information, kProductName, kTooLong);
    return;
  }
  const LiveSearchOptions options = chosenOptions();
  if (!options.language.empty() && !isLanguageCode(options.language)) {
    messages_.show(this, MessageIcon::Information, kProductName, kNoLanguage);
    return;
  }
  std::optional<std::string> failure;
  // Options first: the gateway the addresses start sends them.
  if (options != live_.options()) failure = live_.setOptions(options);
  if (std::optional<std::string> stored = live_.setInstances(*addresses); !failure)
    failure = stored;
  if (failure) {
    messages_.show(this, MessageIcon::Exclamation, kProductName,
                   QStringLiteral("The live search setting could not be saved to %1:\r\n%2")
                       .arg(QString::fromStdString(live_.settingsFile()),
                            QString::fromStdString(*failure)));
  }
  QDialog::accept();
}

}  // namespace netskim
