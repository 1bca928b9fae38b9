#include "search/downloads/wait_window.h"

#include "ui/message_boxes.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace netskim {

WaitWindow::WaitWindow(QWidget* owner)
    : QDialog(owner->window(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Dialog"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kProductName);
  setModal(false);

  auto* image = new QLabel(this);
  image->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
  image->setAccessibleName(QStringLiteral("Network"));
  auto* text = new QLabel(QStringLiteral("Contacting download site...Please wait"), this);
  text->setObjectName(QStringLiteral("Label"));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(image);
  layout->addWidget(text);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setAccessibleDescription(QStringLiteral("A program's download address is being fetched"));
}

void WaitWindow::finish() {
  finishing_ = true;
  close();
}

void WaitWindow::closeEvent(QCloseEvent* event) {
  if (finishing_)
    event->accept();
  else
    event->ignore();
}

}  // namespace netskim
