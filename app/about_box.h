#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace netskim {

struct Services;

// The About box "About Netskim": the program's picture, icon, name, version and purpose, and a
// button that starts the system information tool. Its texts are fixed; it changes nothing.
class AboutBox : public QDialog {
 public:
  // Without an owner the box stands on its own; either way it is meant to be shown modally.
  AboutBox(const Services& services, QWidget* owner);

  // Starts the system information tool that the registry names, or says that it cannot.
  void StartSysInfo();

  QLabel* Image1;
  QLabel* Image2;
  QLabel* lblTitle;
  QLabel* lblVersion;
  QLabel* lblDescription;
  // The etched separator: a grey line over a white one.
  QFrame* Line1;
  QFrame* Line2;
  QPushButton* cmdOK;
  QPushButton* cmdSysInfo;

 private:
  const Services& services_;
};

}  // namespace netskim
