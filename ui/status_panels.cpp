#include "ui/status_panels.h"

#include <QLabel>

namespace netskim {

StatusPanels::StatusPanels(QWidget* parent)
    : QStatusBar(parent), connectionState_(new QLabel(this)), activity_(new QLabel(this)) {
  setObjectName(QStringLiteral("StatusBar1"));
  setSizeGripEnabled(false);
  connectionState_->setObjectName(QStringLiteral("Panel1"));
  activity_->setObjectName(QStringLiteral("Panel2"));
  // A screen reader reads a panel's text as its name; what it is for is its description.
  for (QLabel* panel : {connectionState_, activity_}) panel->setTextFormat(Qt::PlainText);
  connectionState_->setAccessibleDescription(QStringLiteral("Connection state"));
  activity_->setAccessibleDescription(QStringLiteral("Activity"));
  addWidget(connectionState_, 1);
  addWidget(activity_, 1);
}

void StatusPanels::setConnectionState(const QString& text) { connectionState_->setText(text); }
void StatusPanels::setActivity(const QString& text) { activity_->setText(text); }
QString StatusPanels::connectionState() const { return connectionState_->text(); }
QString StatusPanels::activity() const { return activity_->text(); }

}  // namespace netskim
