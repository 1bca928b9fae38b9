/*
 * Shows an instance's answer, correction and suggestions in a strip cut from the top of the result
 * list's place. showNotes rebuilds the widgets, relinks the tab order and calls arrange, which
 * divides the place between strip and list. listPlace_ holds the whole rectangle, not the list's
 * reduced one; eventFilter renews it when the layout moves the list. arranging_ marks the strip's
 * own moves, so that they are not taken for the layout's.
 */
#include "search/web/web_notes_strip.h"

#include "search/search_notes_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace netskim {
namespace {

QString shown(const QString& text) {
  // The ellipsis counts towards the limit: were it 10, a text of 11 characters would become its
  // first 9 and the ellipsis.
  if (text.size() <= WebNotesStrip::kShownCharacters) return text;
  return text.left(WebNotesStrip::kShownCharacters - 1) + QChar(0x2026);
}

// A button's text takes "&" for its shortcut; the instance's words have none.
QString buttonText(const QString& text) {
  // The text is cut before "&" is doubled, so a pair is never split and does not count twice.
  // "R&D" becomes "R&&D" and shows as "R&D".
  return shown(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QLabel* plainLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

}  // namespace

WebNotesStrip::WebNotesStrip(QTreeWidget* list, QWidget* before,
                             std::function<void(const QString&)> search,
                             std::function<void(const QString&)> open, QWidget* parent)
    : QFrame(parent),
      list_(list),
      before_(before),
      search_(std::move(search)),
      open_(std::move(open)),
      answerRow_(new QWidget(this)),
      answerLayout_(new QHBoxLayout(answerRow_)),
      wordsRow_(new QWidget(this)),
      wordsLayout_(new QHBoxLayout(wordsRow_)) {
  setObjectName(QStringLiteral("WebNotes"));
  setAccessibleName(QStringLiteral("What the search instance says"));
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(2, 0, 2, 0);
  rows->setSpacing(0);
  for (QHBoxLayout* row : {answerLayout_, wordsLayout_}) {
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
  }
  rows->addWidget(answerRow_);
  rows->addWidget(wordsRow_);
  // An explicit hide makes isHidden true from the start, which showNotes and arrange rely on.
  hide();
  listPlace_ = list_->geometry();
  list_->installEventFilter(this);
}

QPushButton* WebNotesStrip::addLinkButton(QHBoxLayout* row, const char* name,
                                          const QString& text, const QString& description,
                                          std::function<void()> clicked) {
  auto* button = new QPushButton(buttonText(text), row->parentWidget());
  button->setObjectName(QString::fromLatin1(name));
  button->setFlat(true);
  button->setAutoDefault(false);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); "
                                       "text-decoration: underline; padding: 0 2px; }"));
  // Read by its whole text, which a cut button does not show.
  button->setAccessibleName(text);
  button->setAccessibleDescription(description);
  button->setToolTip(plainTip(text));
  connect(button, &QPushButton::clicked, this, std::move(clicked));
  row->addWidget(button);
  // made_ lists the widgets in display order: the next showNotes deletes them from it, and the tab
  // order follows it.
  made_.push_back(button);
  return button;
}

void WebNotesStrip::showNotes(const SearchNotes& notes) {
  // Deleting a widget also takes it out of its layout, so only stretches are left for the loop
  // below. takeAt passes ownership of the item, hence the delete there.
  for (QWidget* widget : made_) delete widget;
  made_.clear();
  for (QHBoxLayout* row : {answerLayout_, wordsLayout_}) {
    while (QLayoutItem* item = row->takeAt(0)) delete item;  // the stretches
  }

  const QString answer = QString::fromStdString(notes.answer);
  if (!answer.isEmpty()) {
    QLabel* line = plainLabel("AnswerLine", answer, answerRow_);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    line->setFocusPolicy(Qt::StrongFocus);
    line->setAccessibleDescription(QStringLiteral("The search instance's answer"));
    line->setToolTip(plainTip(answer));
    // Without this a long answer's full text width would be the label's minimum and would push the
    // link button out.
    line->setMinimumWidth(1);
    answerLayout_->addWidget(line, 1);
    made_.push_back(line);
    const QString link = QString::fromStdString(notes.answerLink);
    if (!link.isEmpty()) {
      // The button shows the host alone, or the whole link when it has none; the description and
      // the click use the full link.
      const QString host = QUrl(link).host();
      addLinkButton(answerLayout_, "AnswerLink", host.isEmpty() ? link : host,
                    QStringLiteral("Opens the answer's source, %1").arg(link),
                    [this, link] { open_(link); });
    }
  }
  answerRow_->setVisible(!answer.isEmpty());

  // Adds a caption and up to `most` buttons, numbered from 1: three suggestions become Suggestion1
  // to Suggestion3. Each click captures its own copy of the text, since `notes` need not outlive
  // this call.
  const auto addWords = [this](const char* caption, const char* captionName,
                               const std::vector<std::string>& words, const char* prefix,
                               const char* description, std::size_t most) {
    if (words.empty()) return;
    QLabel* label = plainLabel(captionName, QString::fromLatin1(caption), wordsRow_);
    wordsLayout_->addWidget(label);
    made_.push_back(label);
    for (std::size_t i = 0; i < words.size() && i < most; ++i) {
      const QString text = QString::fromStdString(words[i]);
      const QByteArray name = prefix + QByteArray::number(static_cast<int>(i + 1));
      addLinkButton(wordsLayout_, name.constData(), text, QString::fromLatin1(description),
                    [this, text] { search_(text); });
    }
  };
  addWords("Did you mean:", "DidYouMean", notes.corrections, "Correction",
           "Searches for this correction", 1);
  addWords("Suggestions:", "Suggestions", notes.suggestions, "Suggestion",
           "Searches for this suggestion", SearchNotes::kMaxSuggestions);
  wordsLayout_->addStretch(1);
  wordsRow_->setVisible(!notes.corrections.empty() || !notes.suggestions.empty());

  // Chains the tab order from before_ through the new widgets to the list. Caption labels take no
  // tab focus and are skipped; with an answer and its link the order is before_, answer, link,
  // list.
  QWidget* previous = before_;
  for (QWidget* made : made_) {
    if (!(made->focusPolicy() & Qt::TabFocus)) continue;
    QWidget::setTabOrder(previous, made);
    previous = made;
  }
  QWidget::setTabOrder(previous, list_);

  // isHidden tells a row's own setting. isVisible would be false for both rows while the strip
  // itself is still hidden.
  const bool any = !answerRow_->isHidden() || !wordsRow_->isHidden();
  // Only a hidden strip leaves the list its whole place. If the strip is already up, the list has
  // just the lower part, and recording that would shrink the place at each call.
  if (any && isHidden()) listPlace_ = list_->geometry();
  setVisible(any);
  arrange();
}

void WebNotesStrip::arrange() {
  arranging_ = true;
  if (isHidden()) {
    list_->setGeometry(listPlace_);
  } else {
    // The strip takes at most half the place. In a place 300 high, a hint of 40 leaves the list
    // 260, while a hint of 200 is held to 150.
    const int height = std::min(sizeHint().height(), listPlace_.height() / 2);
    setGeometry(listPlace_.x(), listPlace_.y(), listPlace_.width(), height);
    list_->setGeometry(listPlace_.adjusted(0, height, 0, 0));
    raise();
  }
  arranging_ = false;
}

bool WebNotesStrip::eventFilter(QObject* watched, QEvent* event) {
  // Qt delays move and resize events for a hidden widget until it is shown, so one caused by
  // arrange can arrive after arranging_ is false again; the geometry check below recognises it.
  // With a strip of 40 in a place at y 50, 300 high, a list at y 90, 260 high, is ours. If the
  // layout sets it to y 50, 500 high, that becomes the new place and is divided into 40 and 460.
  if (watched == list_ && !arranging_ &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    // Unless it is the lower part we gave it, the list's place is the layout's new one.
    const bool ours =
        !isHidden() && list_->geometry() == listPlace_.adjusted(0, height(), 0, 0) &&
        geometry().topLeft() == listPlace_.topLeft();
    if (!ours) {
      listPlace_ = list_->geometry();
      if (!isHidden()) arrange();
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace netskim
