#include "app/proxy_dialog.h"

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
                         SwitchSetter setEnabled, QWidget* owner)
    : QDialog(owner), store_(settingsDirectory), messages_(messages),
      setEnabled_(std::move(setEnabled)) {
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
  frame = named(new QFrame(this), "Frame1");
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);

  proxyEnabledBox = named(new QCheckBox(QStringLiteral("Enable Proxy"), frame), "Check1");
  hostLabel = named(new QLabel(QStringLiteral("Proxy Host:"), frame), "Label1");
  hostBox = named(new QLineEdit(frame), "Text1");
  portLabel = named(new QLabel(QStringLiteral("Proxy Port:"), frame), "Label2");
  portBox = named(new QLineEdit(frame), "Text2");
  hostLabel->setBuddy(hostBox);
  portLabel->setBuddy(portBox);
  hostBox->setMinimumWidth(200);
  // A port has at most five digits; the box stays narrow but takes whatever is typed.
  portBox->setMaximumWidth(80);

  portNote = named(new QLabel(QStringLiteral("Not a port from 1 to 65535"), frame),
                   "portNote");
  // The dialog keeps its size as the note comes and goes.
  QSizePolicy keepsItsPlace = portNote->sizePolicy();
  keepsItsPlace.setRetainSizeWhenHidden(true);
  portNote->setSizePolicy(keepsItsPlace);
  portNote->hide();
  connect(portBox, &QLineEdit::textChanged, this, [this] { showPortNote(); });

  okButton = named(new QPushButton(QStringLiteral("&OK"), frame), "Command1");
  cancelButton = named(new QPushButton(QStringLiteral("&Cancel"), frame), "Command2");
  okButton->setDefault(true);
  // Esc rejects the dialog as Cancel does.
  connect(okButton, &QPushButton::clicked, this, &ProxyDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &ProxyDialog::reject);
  connect(proxyEnabledBox, &QCheckBox::toggled, this, [this](bool ticked) { tickChanged(ticked); });

  auto* fields = new QGridLayout;
  fields->addWidget(proxyEnabledBox, 0, 0, 1, 2, Qt::AlignLeft);
  fields->addWidget(hostLabel, 1, 0);
  fields->addWidget(hostBox, 1, 1);
  fields->addWidget(portLabel, 2, 0);
  auto* port = new QHBoxLayout;
  port->addWidget(portBox);
  port->addWidget(portNote);
  port->addStretch();
  fields->addLayout(port, 2, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);

  auto* inFrame = new QVBoxLayout(frame);
  inFrame->addLayout(fields);
  inFrame->addSpacing(6);
  inFrame->addLayout(buttons);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(frame);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(proxyEnabledBox, hostBox);
  setTabOrder(hostBox, portBox);
  setTabOrder(portBox, okButton);
  setTabOrder(okButton, cancelButton);
}

void ProxyDialog::showStoredSettings() {
  // Ticking the box reads the host and port into the boxes; they are read again below, so
  // that the stored ones show also while the proxy is off.
  if (store_.enabled()) proxyEnabledBox->setChecked(true);
  hostBox->setText(fromStored(store_.host()));
  portBox->setText(fromStored(store_.portText()));
  const bool ticked = proxyEnabledBox->isChecked();
  hostBox->setEnabled(ticked);
  portBox->setEnabled(ticked);
}

void ProxyDialog::tickChanged(bool ticked) {
  hostBox->setEnabled(ticked);
  portBox->setEnabled(ticked);
  if (ticked) {
    hostBox->setText(fromStored(store_.host()));
    portBox->setText(fromStored(store_.portText()));
  } else {
    hostBox->clear();
    portBox->clear();
  }
}

void ProxyDialog::showPortNote() {
  const QString text = portBox->text();
  portNote->setVisible(!text.isEmpty() && proxyPortFromText(toStored(text)) == 0);
}

void ProxyDialog::accept() {
  if (proxyEnabledBox->isChecked()) {
    if (hostBox->text().isEmpty() || portBox->text().isEmpty()) {
      messages_.show(this, MessageIcon::Information, kProductName,
                     QStringLiteral("All fields are mandatory"));
      return;
    }
    // What the note beside the box says, OK says too, and the dialog stays for a port.
    if (proxyPortFromText(toStored(portBox->text())) == 0) {
      messages_.show(this, MessageIcon::Information, kProductName,
                     QStringLiteral("The proxy port %1 is not a port from 1 to 65535")
                         .arg(portBox->text()));
      portBox->setFocus();
      portBox->selectAll();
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
          store_.write(enabled, toStored(hostBox->text()), toStored(portBox->text()))) {
    messages_.show(this, MessageIcon::Exclamation, kProductName,
                   QStringLiteral("The proxy settings could not be saved to %1:\r\n%2")
                       .arg(QString::fromStdString(store_.filePath()),
                            QString::fromStdString(*failure)));
  }
  setEnabled_(enabled);
}

}  // namespace netskim
