#include "app/command_line.h"
#include "app/help_page.h"
#include "app/main_window.h"
#include "app/program_directories.h"
#include "app/tabs.h"
#include "app/web_viewer_module.h"
#include "ui/browser_messages.h"
#include "ui/design_font.h"
#include "ui/desktop_url_opener.h"
#include "ui/message_boxes.h"
#include "ui/url_opener.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

// Help, the version and a wrong command line are told on the terminal, and the program ends
// with what it gives back.
std::optional<int> told(const netskim::CommandLine& commandLine) {
  if (std::holds_alternative<netskim::ShowHelp>(commandLine)) {
    std::fputs(netskim::usageText(netskim::tabOptions(netskim::windowTabs())).c_str(), stdout);
    return 0;
  }
  if (std::holds_alternative<netskim::ShowVersion>(commandLine)) {
    std::puts("Netskim " NETSKIM_VERSION);
    return 0;
  }
  if (const auto* error = std::get_if<netskim::CommandLineError>(&commandLine)) {
    std::fprintf(stderr, "netskim: %s\nTry 'netskim --help' for more.\n", error->message.c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the window system is reached, so that these work without a display.
  const std::vector<std::string> tabs = netskim::tabOptions(netskim::windowTabs());
  if (const std::optional<int> ended =
          told(netskim::readCommandLine(std::vector<std::string>(argv + 1, argv + argc), tabs,
                                        netskim::QtOptions::Left)))
    return *ended;
  QApplication app(argc, argv);
  // Also names the user's configuration and cache directories (~/.config/Netskim, ...).
  QApplication::setApplicationName(QStringLiteral("Netskim"));
  // The installed desktop entry, which the desktop matches the window against.
  QGuiApplication::setDesktopFileName(QStringLiteral("net.netskim.Netskim"));
  QApplication::setFont(netskim::designFont());

  // What Qt leaves of the arguments once it has taken its own.
  const netskim::CommandLine commandLine =
      netskim::readCommandLine(std::vector<std::string>(argv + 1, argv + argc), tabs);
  if (const std::optional<int> ended = told(commandLine)) return *ended;
  const auto& start = std::get<netskim::StartSearch>(commandLine);
  netskim::routeBrowserMessages(start.log || qEnvironmentVariableIsSet("NETSKIM_LOG"));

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
  // Opens where the last run left it, or centred on the screen.
  if (const QScreen* screen = window.screen(); screen && !window.placeRestored()) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
  }
  window.show();
  window.startWith(start);
  return app.exec();
}
