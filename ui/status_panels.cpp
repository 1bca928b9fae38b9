/*
 * Builds a status bar of three labels and keeps one search note per page. The first two labels
 * hold their own text, while the third mirrors the note of the page in front. Notes arrive through
 * setSearchNote, the front page changes through showSearchNoteOf, and both write to the label
 * through showNote.
 */
#include "ui/status_panels.h"

#include <QLabel>

namespace netskim {

StatusPanels::StatusPanels(QWidget* parent)
    : QStatusBar(parent),
      connectionState_(new QLabel(this)),
      activity_(new QLabel(this)),
      searchNote_(new QLabel(this)) {
  setObjectName(QStringLiteral("StatusBar1"));
  setSizeGripEnabled(false);
  connectionState_->setObjectName(QStringLiteral("Panel1"));
  activity_->setObjectName(QStringLiteral("Panel2"));
  // A screen reader reads a panel's text as its name; what it is for is its description.
  searchNote_->setObjectName(QStringLiteral("Panel3"));
  // Plain text, so that anything like markup in a message shows as it was written.
  for (QLabel* panel : {connectionState_, activity_, searchNote_})
    panel->setTextFormat(Qt::PlainText);
  connectionState_->setAccessibleDescription(QStringLiteral("Connection state"));
  activity_->setAccessibleDescription(QStringLiteral("Activity"));
  searchNote_->setAccessibleDescription(QStringLiteral("What the search instance told"));
  // The stretches share the width 1:1:3 while a note shows; with the note hidden, the first two
  // halve the bar.
  addWidget(connectionState_, 1);
  addWidget(activity_, 1);
  addWidget(searchNote_, 3);
  searchNote_->hide();
}

void StatusPanels::setConnectionState(const QString& text) { connectionState_->setText(text); }
void StatusPanels::setActivity(const QString& text) { activity_->setText(text); }
QString StatusPanels::connectionState() const { return connectionState_->text(); }
QString StatusPanels::activity() const { return activity_->text(); }

void StatusPanels::setSearchNote(const QWidget* page, const QString& text) {
  // An empty note is removed, not stored. The page pointer serves only as a key and is not
  // dereferenced.
  if (text.isEmpty())
    notes_.erase(page);
  else
    notes_[page] = text;
  // A note for a page behind is only stored; showSearchNoteOf shows it later.
  if (!front_ || page == front_) showNote(text);
}

void StatusPanels::showSearchNoteOf(const QWidget* page) {
  front_ = page;
  const auto note = notes_.find(page);
  showNote(note == notes_.end() ? QString() : note->second);
}

void StatusPanels::showNote(const QString& text) {
  searchNote_->setText(text);
  // Cut at the panel's edge; the whole note is its tip.
  const QString tip = QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped());
  searchNote_->setToolTip(text.isEmpty() ? QString() : tip);
  searchNote_->setVisible(!text.isEmpty());
}

QString StatusPanels::searchNote() const { return searchNote_->text(); }

}  // namespace netskim
