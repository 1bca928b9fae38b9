#pragma once

#include "app/system_report.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace netskim {

// "System Information": the facts a bug report needs, as text the user can select and copy,
// with a button that copies all of it. Close (or Esc) closes it.
class SystemInfoDialog : public QDialog {
 public:
  SystemInfoDialog(const QString& report, QWidget* owner);

  QPlainTextEdit* reportText;
  QPushButton* copyButton;
  QPushButton* closeButton;
};

// The report of this program on this desktop, with the folders it writes to and the instance
// live search asks (empty while it is off).
SystemReport thisSystemReport(const std::string& settingsFolder, const std::string& pagesFolder,
                              const QString& liveSearchInstance);

}  // namespace netskim
