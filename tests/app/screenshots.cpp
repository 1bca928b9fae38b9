// Takes the screenshots under docs/: the real windows with the test fakes behind them, each
// rendered as it stands on the screen. Run by scripts/screenshots on a virtual display.
#include "app/about_box.h"
#include "app/main_window.h"
#include "modal_dialog.h"
#include "app/proxy_dialog.h"
#include "test_window.h"
#include "ui/design_font.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <functional>
#include <unistd.h>

using namespace netskim;
using namespace netskim::test;

namespace {

// Waits until the widget is on the screen and saves what it shows.
bool save(QWidget& widget, const QString& path) {
  if (!QTest::qWaitForWindowExposed(&widget)) return false;
  QTest::qWait(200);
  return widget.grab().save(path, "PNG");
}

template <typename Dialog>
bool saveDialog(QAction* opener, const QString& path) {
  bool saved = false;
  actOnDialog<Dialog>([opener] { opener->trigger(); }, [&](Dialog& dialog) {
    saved = save(dialog, path);
    dialog.reject();
  });
  return saved;
}

bool proxyDialog(TestWindow& t, const QString& path) {
  QFile settings(t.directory.path() + "/Netskim.ini");
  if (!settings.open(QIODevice::WriteOnly)) return false;
  settings.write("[ProxySwitch]\nValue=on\n[ProxyHost]\nValue=proxy.example.net\n"
                 "[ProxyPort]\nValue=8080\n");
  settings.close();
  t.restart();
  t.window->show();
  return saveDialog<ProxyDialog>(t.window->proxyAction, path);
}

bool aboutBox(TestWindow& t, const QString& path) {
  t.window->show();
  return saveDialog<AboutBox>(t.window->aboutAction, path);
}

struct Shot {
  const char* file;
  std::function<bool(TestWindow&, const QString& path)> take;
};

const Shot kShots[] = {
    {"proxy-dialog.png", proxyDialog},
    {"about-box.png", aboutBox},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    QTextStream(stderr) << "usage: netskim_screenshots <output directory>\n";
    return 2;
  }
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  QApplication::setFont(designFont());
  const QDir out(QString::fromLocal8Bit(argv[1]));
  int failed = 0;
  for (const Shot& shot : kShots) {
    TestWindow t;
    const QString path = out.filePath(QString::fromLatin1(shot.file));
    const bool saved = shot.take(t, path);
    QTextStream(saved ? stdout : stderr) << (saved ? "saved " : "failed ") << path << "\n";
    if (!saved) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
