#pragma once

#include <QStatusBar>

class QLabel;

namespace netskim {

// The window's status bar: the connection state (object name Panel1) and what the exchange
// does (Panel2). Shared by every tab page.
class StatusPanels : public QStatusBar {
 public:
  explicit StatusPanels(QWidget* parent);
  void setConnectionState(const QString& text);
  void setActivity(const QString& text);
  QString connectionState() const;
  QString activity() const;

 private:
  QLabel* connectionState_;
  QLabel* activity_;
};

}  // namespace netskim
