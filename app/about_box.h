#pragma once

#include "app/system_report.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace netskim {

struct Services;

// The About box "About Netskim": the program's picture, icon, name, version and purpose, and a
// button that starts the system information tool, or, where there is none, shows what a bug
// report needs (`report`). Its texts are fixed; it changes nothing.
class AboutBox : public QDialog {
 public:
  // Without an owner the box stands on its own; either way it is meant to be shown modally.
  AboutBox(const Services& services, QWidget* owner, SystemReport report);

  // Starts the system information tool that the registry names; where none is found or it
  // cannot be started, shows the report in a box of its own.
  void startSystemInfo();

  // Its controls, by the object names the tests know them by:
  //   Image1, Image2                         the picture and the program's icon
  //   lblTitle, lblVersion, lblDescription   the name, the version and the purpose
  //   Line1, Line2                           the etched separator: a shade over a light line
  //   cmdOK, cmdSysInfo                      OK and "System Info..."
  QLabel* pictureLabel;
  QLabel* iconLabel;
  QLabel* titleLabel;
  QLabel* versionLabel;
  QLabel* descriptionLabel;
  QFrame* separatorShade;
  QFrame* separatorLight;
  QPushButton* okButton;
  QPushButton* systemInfoButton;

 private:
  const Services& services_;
  SystemReport report_;
};

}  // namespace netskim
