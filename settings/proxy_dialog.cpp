#include "settings/proxy_dialog.h"

#include "settings/proxy_port.h"
#include "ui/message_boxes.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace netskim {
namespace {

// The settings file holds 8-bit text, one byte per character.
QString fromStored(const std::string& text) { return QString::fromLatin1(text); }
std::string toStored(const QString& text) { return text.toLatin1().toStdString(); }

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

ProxyDialog::ProxyDialog(const std::string& settingsDirectory, MessageBoxes& messages,
                         SwitchSetter setSwitch, QWidget* owner)
    : QDialog(owner), store_(settingsDirectory), messages_(messages),
      setSwitch_(std::move(setSwitch)) {
  setObjectName(QStringLiteral("Proxy"));
  setWindowTitle(QStringLiteral("Netskim - Options"));
  // A fixed dialog border: no minimise or maximise button, no resizing.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
  buildControls();
  showStoredSettings();
}

void ProxyDialog::buildControls() {
  Frame1 = named(new QFrame(this), "Frame1");
  Frame1->setFrameShape(QFrame::StyledPanel);
  Frame1->setFrameShadow(QFrame::Sunken);

  Check1 = named(new QCheckBox(QStringLiteral("Enable Proxy"), Frame1), "Check1");
  Label1 = named(new QLabel(QStringLiteral("Proxy Host:"), Frame1), "Label1");
  Text1 = named(new QLineEdit(Frame1), "Text1");
  Label2 = named(new QLabel(QStringLiteral("Proxy Port:"), Frame1), "Label2");
  Text2 = named(new QLineEdit(Frame1), "Text2");
  Label1->setBuddy(Text1);
  Label2->setBuddy(Text2);
  Text1->setMinimumWidth(200);
  // A port has at most five digits; the box stays narrow but takes whatever is typed.
  Text2->setMaximumWidth(80);

  portNote = named(new QLabel(QStringLiteral("Not a port from 1 to 65535"), Frame1),
                   "portNote");
  // The dialog keeps its size as the note comes and goes.
  QSizePolicy keepsItsPlace = portNote->sizePolicy();
  keepsItsPlace.setRetainSizeWhenHidden(true);
  portNote->setSizePolicy(keepsItsPlace);
  portNote->hide();
  connect(Text2, &QLineEdit::textChanged, this, [this] { showPortNote(); });

  Command1 = named(new QPushButton(QStringLiteral("&OK"), Frame1), "Command1");
  Command2 = named(new QPushButton(QStringLiteral("&Cancel"), Frame1), "Command2");
  Command1->setDefault(true);
  // Esc rejects the dialog as Cancel does.
  connect(Command1, &QPushButton::clicked, this, &ProxyDialog::accept);
  connect(Command2, &QPushButton::clicked, this, &ProxyDialog::reject);
  connect(Check1, &QCheckBox::toggled, this, [this](bool ticked) { tickChanged(ticked); });

  auto* fields = new QGridLayout;
  fields->addWidget(Check1, 0, 0, 1, 2, Qt::AlignLeft);
  fields->addWidget(Label1, 1, 0);
  fields->addWidget(Text1, 1, 1);
  fields->addWidget(Label2, 2, 0);
  auto* port = new QHBoxLayout;
  port->addWidget(Text2);
  port->addWidget(portNote);
  port->addStretch();
  fields->addLayout(port, 2, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);

  auto* inFrame = new QVBoxLayout(Frame1);
  inFrame->addLayout(fields);
  inFrame->addSpacing(6);
  inFrame->addLayout(buttons);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(Frame1);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(Check1, Text1);
  setTabOrder(Text1, Text2);
  setTabOrder(Text2, Command1);
  setTabOrder(Command1, Command2);
}

void ProxyDialog::showStoredSettings() {
  // Ticking the box reads the host and port into the boxes; they are read again below, so
  // that the stored ones show also while the proxy is off.
  if (store_.enabled()) Check1->setChecked(true);
  Text1->setText(fromStored(store_.host()));
  Text2->setText(fromStored(store_.portText()));
  const bool ticked = Check1->isChecked();
  Text1->setEnabled(ticked);
  Text2->setEnabled(ticked);
}

void ProxyDialog::tickChanged(bool ticked) {
  Text1->setEnabled(ticked);
  Text2->setEnabled(ticked);
  if (ticked) {
    Text1->setText(fromStored(store_.host()));
    Text2->setText(fromStored(store_.portText()));
  } else {
    Text1->clear();
    Text2->clear();
  }
}

void ProxyDialog::showPortNote() {
  const QString text = Text2->text();
  portNote->setVisible(!text.isEmpty() && proxyPortFromText(toStored(text)) == 0);
}

void ProxyDialog::accept() {
  if (Check1->isChecked()) {
    if (Text1->text().isEmpty() || Text2->text().isEmpty()) {
      messages_.show(this, MessageIcon::Information, kProductName,
                     QStringLiteral("All fields are mandatory"));
      return;
    }
    save(true);
  } else {
    // Unticked in this dialog, both boxes are empty; unticked from the start, they hold the
    // stored values, which are written back unchanged.
    save(false);
  }
  QDialog::accept();
}

// A file that cannot be written is told, naming it; the switch is set all the same, and the
// window takes the host and port from the file as it is.
void ProxyDialog::save(bool enabled) {
  if (const std::optional<std::string> failure =
          store_.write(enabled, toStored(Text1->text()), toStored(Text2->text()))) {
    messages_.show(this, MessageIcon::Exclamation, kProductName,
                   QStringLiteral("The proxy settings could not be saved to %1:\r\n%2")
                       .arg(QString::fromStdString(store_.filePath()),
                            QString::fromStdString(*failure)));
  }
  setSwitch_(enabled);
}

}  // namespace netskim
