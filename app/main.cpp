#include "app/help_page.h"
#include "app/main_window.h"
#include "app/program_directories.h"
#include "app/web_viewer_module.h"
#include "ui/design_font.h"
#include "ui/message_boxes.h"
#include "ui/url_opener.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Also names the user's configuration and cache directories (~/.config/Netskim, ...).
  QApplication::setApplicationName(QStringLiteral("Netskim"));
  // The installed desktop entry, which the desktop matches the window against.
  QGuiApplication::setDesktopFileName(QStringLiteral("net.netskim.Netskim"));
  QApplication::setFont(netskim::designFont());

  const QString programDirectory = QCoreApplication::applicationDirPath();
  const netskim::ProgramDirectories directories =
      netskim::chooseProgramDirectories(programDirectory);
  netskim::QtMessageBoxes messages;
  netskim::DesktopUrlOpener urls;
  const netskim::HtmlViewerFactory viewers =
      netskim::webViewerModuleFactory(netskim::webViewerModuleLocations(programDirectory));
  netskim::Services services{messages, urls, viewers, netskim::Endpoints{},
                             directories.settings, directories.pages,
                             netskim::helpPageLocations(programDirectory)};
  services.dataDirectory = directories.data;
  netskim::MainWindow window(std::move(services));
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
