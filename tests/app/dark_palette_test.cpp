// On a dark desktop the window follows its palette: no control, no dialog and no page of the
// program's own draws fixed light colours.
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "dark_palette.h"
#include "loopback_server.h"
#include "modal_dialog.h"
#include "search/images/image_search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/late_html_viewer.h"

#include <QAction>
#include <QFrame>
#include <QTabBar>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

using namespace netskim;
using namespace netskim::test;

namespace {

bool isDark(const QColor& colour) { return colour.lightness() < 100; }

}  // namespace

class DarkPaletteTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setPalette(darkPalette()); }

  // Every tab page, its lists and the status bar as drawn: dark where a light palette
  // draws them light.
  void theWindowsControlsAreDrawnDark() {
    TestWindow t;
    t.window->show();
    QTabBar* tabs = t.window->tabStrip->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      SearchPage* page = t.window->pages()[static_cast<std::size_t>(i)];
      const QImage drawn = page->grab().toImage();
      QVERIFY2(isDark(drawn.pixelColor(2, drawn.height() - 3)), qPrintable(tabs->tabText(i)));
      for (QTreeWidget* list : page->findChildren<QTreeWidget*>()) {
        const QImage rows = list->viewport()->grab().toImage();
        QVERIFY2(isDark(rows.pixelColor(rows.width() / 2, rows.height() / 2)),
                 qPrintable(list->objectName()));
      }
    }
    const QImage window = t.window->grab().toImage();
    QVERIFY(isDark(window.pixelColor(window.width() / 2, window.height() - 3)));
  }

  void theAboutBoxEtchesInThePalettesColours() {
    TestWindow t;
    QVERIFY(actOnDialog<AboutBox>([&] { t.window->aboutAction->trigger(); }, [](AboutBox& box) {
      const QImage light = box.separatorLight->grab().toImage();
      QCOMPARE(light.pixelColor(1, 0), darkPalette().color(QPalette::Light));
      QVERIFY(isDark(box.grab().toImage().pixelColor(4, 4)));
      box.accept();
    }));
  }

  // The gallery's page sets no colours: the browser draws it on the palette's base colour,
  // in the dark scheme (light text), the frameset and the frame it holds alike.
  void theGalleryPageIsDrawnInTheDarkScheme() {
    TestWindow t(true);
    t.showImageTab();
    auto* view =
        qobject_cast<QWebEngineView*>(t.page<ImageSearchPage>().gallery()->viewer()->widget());
    QVERIFY(view);
    QCOMPARE(view->page()->backgroundColor(), darkPalette().color(QPalette::Base));
    // One question at a time; an answer that comes after the test has ended lands in a
    // value that outlives it.
    auto text = std::make_shared<QString>();
    auto asking = std::make_shared<bool>(false);
    QVERIFY(waitUntil([&] {
      if (!*asking) {
        *asking = true;
        view->page()->runJavaScript(
            "(function(){var d=window.frames[0]&&window.frames[0].document;"
            "return d&&d.readyState=='complete'&&d.body?"
            "getComputedStyle(document.documentElement).colorScheme+' '+"
            "getComputedStyle(d.documentElement).colorScheme+' '+getComputedStyle(d.body).color:''})()",
            [text, asking](const QVariant& result) {
              *text = result.toString();
              *asking = false;
            });
      }
      return *text == QStringLiteral("dark dark rgb(255, 255, 255)");
    }, 20000));
  }
};

NETSKIM_TEST_MAIN(DarkPaletteTest)
#include "dark_palette_test.moc"
