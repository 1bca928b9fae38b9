#include "ui/message_boxes.h"

#include <QMessageBox>

namespace netskim {

void showSocketError(MessageBoxes& messages, QWidget* parent, int number,
                     const QString& description) {
  messages.show(parent, MessageIcon::Exclamation, QStringLiteral("Error"),
                QStringLiteral("Error occurred.\r\nError #: %1\r\n%2")
                    .arg(QString::number(number), description));
}

void QtMessageBoxes::show(QWidget* parent, MessageIcon icon, const QString& title,
                          const QString& text) {
  QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
  switch (icon) {
    case MessageIcon::None: qtIcon = QMessageBox::NoIcon; break;
    case MessageIcon::Information: qtIcon = QMessageBox::Information; break;
    case MessageIcon::Exclamation: qtIcon = QMessageBox::Warning; break;
    case MessageIcon::Critical: qtIcon = QMessageBox::Critical; break;
  }
  QMessageBox box(qtIcon, title, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace netskim
