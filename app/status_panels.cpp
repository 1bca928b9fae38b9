#include "app/status_panels.h"

#include <QLabel>

namespace netskim {

StatusPanels::StatusPanels(QWidget* parent)
    : QStatusBar(parent), panel1_(new QLabel(this)), panel2_(new QLabel(this)) {
  setObjectName(QStringLiteral("StatusBar1"));
  setSizeGripEnabled(false);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel2_->setObjectName(QStringLiteral("Panel2"));
  panel1_->setAccessibleName(QStringLiteral("Connection state"));
  panel2_->setAccessibleName(QStringLiteral("Activity"));
  addWidget(panel1_, 1);
  addWidget(panel2_, 1);
}

void StatusPanels::setPanel1(const QString& text) { panel1_->setText(text); }
void StatusPanels::setPanel2(const QString& text) { panel2_->setText(text); }
QString StatusPanels::panel1() const { return panel1_->text(); }
QString StatusPanels::panel2() const { return panel2_->text(); }

}  // namespace netskim
