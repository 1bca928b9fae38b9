#pragma once

#include "settings/proxy_store.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace netskim {

class MessageBoxes;

// The dialog "Netskim - Options": the proxy switch, host and port as the settings file holds
// them. It reads the file as it opens and keeps nothing between openings; OK writes the file
// and hands the new switch to the main window, Cancel changes nothing.
//
// Its controls, by the object names the record of the form and the tests know them by:
//   Frame1               frame: the sunken panel around everything else
//   Check1               proxyEnabledBox: "Enable Proxy", the proxy switch's check box
//   Label1, Text1        hostLabel, hostBox: "Proxy Host:" and the host box
//   Label2, Text2        portLabel, portBox: "Proxy Port:" and the port box
//   Command1, Command2   okButton, cancelButton: OK and Cancel
//   portNote             portNote: the note beside the port box
class ProxyDialog : public QDialog {
 public:
  using SwitchSetter = std::function<void(bool enabled)>;

  ProxyDialog(const std::string& settingsDirectory, MessageBoxes& messages,
              SwitchSetter setEnabled, QWidget* owner);

  QFrame* frame;
  QCheckBox* proxyEnabledBox;
  QLabel* hostLabel;
  QLineEdit* hostBox;
  QLabel* portLabel;
  QLineEdit* portBox;
  QPushButton* okButton;
  QPushButton* cancelButton;
  // Beside the port: shown while the port text gives no port from 1 to 65535. It only
  // tells: the text is stored as typed all the same, and such a port is held as 0.
  QLabel* portNote;

  // OK: refused with a notice while the box is ticked and a field is empty.
  void accept() override;

 private:
  void buildControls();
  void showStoredSettings();
  void tickChanged(bool ticked);
  // Writes the switch and the two boxes, tells the user when that fails, then sets the switch.
  void save(bool enabled);
  void showPortNote();

  ProxyStore store_;
  MessageBoxes& messages_;
  SwitchSetter setEnabled_;
};

}  // namespace netskim
