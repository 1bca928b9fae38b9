#include "app/main_window.h"
#include "ui/design_font.h"
#include "ui/message_boxes.h"
#include "ui/url_opener.h"
#include "ui/web_engine_viewer.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
  // The embedded viewer shares its graphics context with the widgets.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Netskim"));
  QApplication::setFont(netskim::designFont());

  netskim::QtMessageBoxes messages;
  netskim::DesktopUrlOpener urls;
  netskim::MainWindow window({messages, urls, netskim::WebEngineViewer::factory(),
                              netskim::Endpoints{},
                              QCoreApplication::applicationDirPath().toStdString()});
  window.onClosed = [] { QCoreApplication::quit(); };
  // Opens centred on the screen.
  if (const QScreen* screen = window.screen()) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
  }
  window.show();
  return app.exec();
}
