// Takes the screenshots under docs/: the real windows with the test fakes behind them, each
// rendered as it stands on the screen. Run by scripts/screenshots on a virtual display.
#include "app/about_box.h"
#include "app/live_search_dialog.h"
#include "app/main_window.h"
#include "app/proxy_dialog.h"
#include "app/tab_strip.h"
#include "dark_palette.h"
#include "modal_dialog.h"
#include "search/web/web_search_page.h"
#include "site-layouts/http_message.h"
#include "tab_driver.h"
#include "test_window.h"
#include "tools/demo-sites/corpus.h"
#include "tools/demo-sites/web_results_page.h"
#include "ui/design_font.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTextStream>
#include <QTreeWidget>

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

// The window with the web tab in front, searched for `words` on the demo web site's first page.
bool searchDemoWeb(TestWindow& t, const std::string& words) {
  t.server.queue(siteAnswer(demo::webResultsPage(demo::bundledCorpus(), words, 0)));
  if (!t.showTab(t.page<WebSearchPage>())) return false;
  return search(t.page<WebSearchPage>(), QString::fromStdString(words));
}

// The web tab after a search on a dark desktop palette.
bool darkWebSearch(TestWindow& t, const QString& path) {
  QApplication::setPalette(darkPalette());
  t.restart();
  const bool saved = searchDemoWeb(t, "library") && save(*t.window, path);
  QApplication::setPalette(QApplication::style()->standardPalette());
  return saved;
}

// A web search with live search on against the fake instance program with --notes: the
// answer line, the correction and suggestions, and the engine that did not answer.
bool liveSearchNotes(TestWindow& t, const QString& path) {
  const QString portFile = t.directory.path() + "/instance.port";
  QProcess instance;
  instance.start(QCoreApplication::applicationDirPath() + "/../support/fake-instance",
                 {portFile, QStringLiteral("--notes")});
  if (!instance.waitForStarted() || !waitUntil([&] { return QFile::exists(portFile); })) {
    return false;
  }
  QFile file(portFile);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QString port = QString::fromLatin1(file.readAll()).trimmed();
  const QString address = QStringLiteral("http://127.0.0.1:%1/searx/").arg(port);
  // The sites' own names, as the program asks its gateway for them.
  t.endpoints = Endpoints{};
  t.restart();
  t.window->show();
  const bool used = actOnDialog<LiveSearchDialog>(
      [&] { t.window->liveSearchAction->trigger(); },
      [&](LiveSearchDialog& d) {
        d.addressBox->setText(address);
        d.okButton->click();
      });
  WebSearchPage& web = t.page<WebSearchPage>();
  const bool saved = used && t.showTab(web) && search(web, QStringLiteral("libary")) &&
                     save(*t.window, path);
  instance.kill();
  instance.waitForFinished();
  return saved;
}

// The web tab on the demo sites after a search for "lib", sorted by its address and filtered
// by a word.
bool sortedFiltered(TestWindow& t, const QString& path) {
  if (!searchDemoWeb(t, "lib")) return false;
  auto* list = t.window->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
  // A click on the column's header, as a user sorts; the first sorts ascending.
  QHeaderView* header = list->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                           header->height() / 2));
  if (header->sortIndicatorSection() != 0 || header->sortIndicatorOrder() != Qt::AscendingOrder)
    return false;
  t.window->activateWindow();
  t.window->filterAction->trigger();
  auto* filter = t.page<WebSearchPage>().findChild<QLineEdit*>(QStringLiteral("FilterBox"));
  if (!filter) return false;
  filter->setText(QStringLiteral("pars"));
  return save(*t.window, path);
}

struct Shot {
  const char* file;
  std::function<bool(TestWindow&, const QString& path)> take;
};

const Shot kShots[] = {
    {"proxy-dialog.png", proxyDialog},
    {"about-box.png", aboutBox},
    {"live-search-notes.png", liveSearchNotes},
    {"sorted-filtered.png", sortedFiltered},
    // Last: the palette goes back to the style's own after it.
    {"web-search-dark.png", darkWebSearch},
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
