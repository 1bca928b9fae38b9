#include "ui/status_panels.h"

#include <QLabel>

namespace netskim {

StatusPanels::StatusPanels(QWidget* parent)
    : QStatusBar(parent), panel1_(new QLabel(this)), panel2_(new QLabel(this)) {
  setObjectName(QStringLiteral("StatusBar1"));
  setSizeGripEnabled(false);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel2_->setObjectName(QStringLiteral("Panel2"));
  // A screen reader reads a panel's text as its name; what it is for is its description.
  for (QLabel* panel : {panel1_, panel2_}) panel->setTextFormat(Qt::PlainText);
  panel1_->setAccessibleDescription(QStringLiteral("Connection state"));
  panel2_->setAccessibleDescription(QStringLiteral("Activity"));
  addWidget(panel1_, 1);
  addWidget(panel2_, 1);
}

void StatusPanels::setPanel1(const QString& text) { panel1_->setText(text); }
void StatusPanels::setPanel2(const QString& text) { panel2_->setText(text); }
QString StatusPanels::panel1() const { return panel1_->text(); }
QString StatusPanels::panel2() const { return panel2_->text(); }

}  // namespace netskim
