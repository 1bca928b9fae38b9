#include "app/message_boxes.h"

#include <QMessageBox>

namespace netskim {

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
