#pragma once

#include <QStatusBar>

class QLabel;

namespace netskim {

// The window's status bar: panel 1 the connection state, panel 2 what the exchange does.
// Shared by every tab page.
class StatusPanels : public QStatusBar {
 public:
  explicit StatusPanels(QWidget* parent);
  void setPanel1(const QString& text);
  void setPanel2(const QString& text);
  QString panel1() const;
  QString panel2() const;

 private:
  QLabel* panel1_;
  QLabel* panel2_;
};

}  // namespace netskim
