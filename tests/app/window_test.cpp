// The main window as it stands after start-up: controls, menus, toolbar, generated files,
// tab switching, keys and menu commands.
#include "app/main_window.h"
#include "app/tab_strip.h"
#include "app/tabs.h"
#include "list_actions.h"
#include "named.h"
#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/blank_page.h"
#include "search/images/image_search_page.h"
#include "search/page_check/page_check_page.h"
#include "search/web/web_search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/status_panels.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>

using namespace netskim;
using namespace netskim::test;

namespace {

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList headerCaptions(const QTreeWidget* list) {
  QStringList captions;
  for (int i = 0; i < list->columnCount(); ++i) captions << list->headerItem()->text(i);
  return captions;
}

// How a user nears the image tab without bringing it to the front yet.
enum class Nearing { TurnedForward, TurnedBack, PointedAt };

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startsWithTheWindowAndItsPages() {
    TestWindow t;
    MainWindow& w = *t.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Netskim"));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.outerWidthTwips(), 9120.0);
    QCOMPARE(w.outerHeightTwips(), 6510.0);

    // The caption of each tab of the list, by the name the list gives it.
    const QMap<QString, QString> captions = {{"web", "Search The Internet"},
                                             {"page check", "Specific Page Search"},
                                             {"image", "Image Search"},
                                             {"download", "Search For Downloads"},
                                             {"file", "Specific File Search"}};
    QTabBar* tabs = w.tabStrip->tabs();
    QCOMPARE(tabs->count(), static_cast<int>(windowTabs().size()));
    for (int i = 0; i < tabs->count(); ++i) {
      QCOMPARE(tabs->tabText(i), captions.value(windowTabs()[std::size_t(i)].name));
      QCOMPARE(tabs->tabData(i).toString(), QString::number(i + 1));
    }
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(!t.page<WebSearchPage>().isHidden());
    for (size_t i = 1; i < w.pages().size(); ++i) QVERIFY(w.pages()[i]->isHidden());

    QCOMPARE(w.statusPanels->connectionState(), QString());
    QCOMPARE(w.statusPanels->activity(), QString());
    for (QLabel* count : {named<QLabel>(&t.page<WebSearchPage>(), "Label3"),
                          named<QLabel>(&t.page<ImageSearchPage>(), "Label11"),
                          named<QLabel>(&t.page<DownloadSearchPage>(), "Label15")})
      QCOMPARE(count->text(), QStringLiteral("0"));
    for (QLabel* time : {named<QLabel>(&t.page<WebSearchPage>(), "Label5"),
                         named<QLabel>(&t.page<ImageSearchPage>(), "Label12")})
      QCOMPARE(time->text(), QStringLiteral("0.0 Second/s"));
    QCOMPARE(named<QPushButton>(&t.page<WebSearchPage>(), "Command1")->text(),
             QStringLiteral("&Search "));
    for (SearchPage* page : w.pages()) {
      QVERIFY(page->searchButton()->isEnabled());
      QVERIFY(!page->statusTimer().isActive());
      QCOMPARE(page->exchange().stateCode(), 0);
    }
    QCOMPARE(t.page<WebSearchPage>().statusTimer().interval(), 10);
    QCOMPARE(t.page<FileSearchPage>().statusTimer().interval(), 100);
    QVERIFY(!w.proxySettings().enabled);

    const QComboBox* modes = named<QComboBox>(&t.page<PageCheckPage>(), "Combo1");
    QCOMPARE(modes->count(), 3);
    QCOMPARE(modes->itemText(0), QStringLiteral("Any Keyword"));
    QCOMPARE(modes->itemText(1), QStringLiteral("All Keyword/s"));
    QCOMPARE(modes->itemText(2), QStringLiteral("Exact Search"));
    QCOMPARE(modes->currentIndex(), 0);
  }

  void placesEveryControlInTwips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    const struct { const char* name; QRect box; } table[] = {
        {"STI", {120, 720, 8775, 4695}},     {"Label1", {120, 480, 855, 255}},
        {"Text1", {960, 480, 1935, 285}},    {"Command1", {3000, 480, 1215, 375}},
        {"Label3", {6840, 240, 1815, 255}},  {"ListView1", {45, 960, 8655, 3300}},
        {"Slider1", {1200, 4320, 6135, 255}}, {"Text4", {600, 480, 2055, 285}},
        {"Combo1", {5760, 480, 1335, 315}},  {"ListView2", {45, 960, 8655, 3615}},
        {"IMGViewer", {45, 960, 8655, 3300}}, {"Label14", {5640, 480, 855, 255}},
        {"Label16", {120, 480, 735, 255}},   {"Text11", {960, 480, 1935, 285}},
        {"TabStrip1", {0, 360, 9015, 5175}}, {"Toolbar1", {0, 0, 9000, 360}},
        {"StatusBar1", {0, 5550, 9000, 270}},
    };
    for (const auto& row : table) QTest::newRow(row.name) << QString(row.name) << row.box;
  }

  void placesEveryControlInTwips() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    TestWindow t;
    auto* control = t.window->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(),
             twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
  }

  void namesColumnsAndSetsTheirWidths() {
    TestWindow t;
    QCOMPARE(headerCaptions(named<QTreeWidget>(&t.page<WebSearchPage>(), "ListView1")),
             QStringList({"Website Address", "Short Description"}));
    QCOMPARE(headerCaptions(named<QTreeWidget>(&t.page<PageCheckPage>(), "ListView2")),
             QStringList({"Keyword", "Found/Not Found"}));
    QCOMPARE(headerCaptions(named<QTreeWidget>(&t.page<DownloadSearchPage>(), "ListView3")),
             QStringList({"Program Name", "Description", "OS", "File Size", "License"}));
    QCOMPARE(headerCaptions(named<QTreeWidget>(&t.page<FileSearchPage>(), "ListView4")),
             QStringList({"FileName", "FilePath", "FileSize"}));
    // What a list shows across beside its vertical scroll bar.
    const auto shownAcross = [](const QTreeWidget* list) {
      return list->width() - 2 * list->frameWidth() -
             list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    };
    // The first two lists split their width in two, less 50 twips a column, and less what
    // keeps both beside the scroll bar.
    for (QTreeWidget* list : {named<QTreeWidget>(&t.page<WebSearchPage>(), "ListView1"),
                              named<QTreeWidget>(&t.page<PageCheckPage>(), "ListView2")}) {
      const int half = twipsToPixels(pixelsToTwips(list->width()) / 2 - 50);
      QCOMPARE(list->columnWidth(0), list->columnWidth(1));
      QVERIFY(list->columnWidth(0) <= half);
      QVERIFY(2 * list->columnWidth(0) <= shownAcross(list));
      QVERIFY(2 * list->columnWidth(0) >= shownAcross(list) - 1);
    }
    // The download list's designed columns are almost twice its width: they share it
    // instead, the description taking the largest share.
    const QTreeWidget* downloads = named<QTreeWidget>(&t.page<DownloadSearchPage>(), "ListView3");
    int across = 0;
    for (int column = 0; column < downloads->columnCount(); ++column)
      across += downloads->columnWidth(column);
    QVERIFY(across < downloads->width());
    for (int column : {0, 2, 3, 4})
      QVERIFY(downloads->columnWidth(1) > downloads->columnWidth(column));
    // The file list's designed columns are wider than the list too: they take its width in
    // their designed proportions (3440, 9102 and 2540 twips).
    const QTreeWidget* files = named<QTreeWidget>(&t.page<FileSearchPage>(), "ListView4");
    const int fileColumns = files->columnWidth(0) + files->columnWidth(1) + files->columnWidth(2);
    QVERIFY(fileColumns <= shownAcross(files));
    QVERIFY(fileColumns >= shownAcross(files) - 3);
    QVERIFY(std::abs(files->columnWidth(1) * 2540 - files->columnWidth(2) * 9102) <= 2 * 9102);
  }

  void labelsEveryEntryBox() {
    TestWindow t;
    const struct { const char* box; const char* label; } pairs[] = {
        {"Text1", "Keyword/s:"}, {"Text4", "URL:"},       {"Text5", "Keyword/s:"},
        {"Text7", "Keyword/s:"}, {"Text10", "Keyword/s:"}, {"Text11", "Filename:"}};
    for (const auto& pair : pairs) {
      auto* box = t.window->findChild<QLineEdit*>(pair.box);
      QVERIFY(box);
      bool found = false;
      for (QLabel* label : t.window->findChildren<QLabel*>())
        if (label->buddy() == box) found = label->text() == QString(pair.label);
      QVERIFY2(found, pair.box);
    }
  }

  void offersMenusWithAccessKeys() {
    TestWindow t;
    QStringList titles;
    for (QAction* menu : t.window->menuBar()->actions()) titles << menu->text();
    QCOMPARE(titles, QStringList({"&File", "&View", "&Help"}));
    QCOMPARE(t.window->exitAction->text(), QStringLiteral("E&xit"));
    QCOMPARE(t.window->proxyAction->text(), QStringLiteral("&Proxy"));
    QCOMPARE(t.window->helpContentsAction->shortcut(), QKeySequence(Qt::Key_F1));
    // The stop command is reachable by Esc and the toolbar, not from the menu bar.
    for (QAction* menu : t.window->menuBar()->actions())
      QVERIFY(!menu->menu()->actions().contains(t.window->stopAction));
    QCOMPARE(t.window->stopAction->shortcut(), QKeySequence(Qt::Key_Escape));
  }

  void offersTheNineToolbarButtons() {
    TestWindow t;
    const QList<QAction*> buttons = t.window->toolbar->actions();
    QCOMPARE(buttons.size(), 9);
    const QStringList tips = {"", "Configure Proxy", "", "Stop Current Search", "",
                              "Help", "E-mail Author", "Webpage", "About Netskim"};
    for (int i = 0; i < 9; ++i) {
      QCOMPARE(buttons[i]->isSeparator(), tips[i].isEmpty());
      if (tips[i].isEmpty()) continue;
      QCOMPARE(buttons[i]->toolTip(), tips[i]);
      QCOMPARE(buttons[i]->icon().availableSizes().value(0), QSize(16, 16));
    }
  }

  // The shipped help page, which opens while no help address is set, is help_test's.
  void opensTheAddressesOfTheHelpMenuAndToolbar() {
    TestWindow t;
    t.endpoints.helpSite = "http://help.netskim.test/";
    t.restart();
    t.window->helpContentsAction->trigger();
    t.window->emailAuthorAction->trigger();
    t.window->webpageAction->trigger();
    const QList<QAction*> buttons = t.window->toolbar->actions();
    buttons[5]->trigger();
    buttons[6]->trigger();
    buttons[7]->trigger();
    const Endpoints& e = t.window->services().endpoints;
    const QString help = QString::fromStdString(e.helpSite);
    const QString mail = "mailto:" + QString::fromStdString(e.authorEmail);
    const QString home = QString::fromStdString(e.homePage);
    QCOMPARE(t.urls.opened, QStringList({help, mail, home, help, mail, home}));
  }

  void writesTheBlankPageByteForByte() {
    TestWindow t;
    const QString dir = t.directory.path();
    QCOMPARE(readFile(dir + "/blank.html"),
             QByteArray("<HTML><frameset rows=100% border=0><frame noresize scrolling=auto "
                        "name=blank src=blank.htm></frame></frameset></HTML>"));
    const QByteArray page = readFile(dir + "/blank.htm");
    QVERIFY(page.endsWith("</body>\r\n</html>\r\n"));
    QList<QByteArray> lines = page.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines.size(), 53);
    auto leading = [](const QByteArray& line) {
      int n = 0;
      while (n < line.size() && line[n] == ' ') ++n;
      return n;
    };
    for (int number = 1; number <= 53; ++number) {
      const QByteArray& line = lines[number - 1];
      QVERIFY2(line.endsWith('\r'), QByteArray::number(number));
      int blanks = 0;
      if (number >= 7 && number <= 35) blanks = 4;
      if (number == 36) blanks = 5;
      if (number == 37 || number == 42 || number == 43) blanks = 8;
      if ((number >= 38 && number <= 41) || number == 44) blanks = 20;
      if (number == 45 || number == 46) blanks = 16;
      if (number == 47) blanks = 12;
      if (number == 48) blanks = 9;
      QCOMPARE(leading(line), blanks);
    }
    QCOMPARE(lines[41], QByteArray("        \r"));
    QCOMPARE(lines[50], QByteArray("<BODY onKeyDown=\"onKeyDown();\" MARGINHEIGHT=\"0\" "
                                   "MARGINWIDTH=\"0\" TOPMARGIN=\"0\" LEFTMARGIN=\"0\">\r"));
    QCOMPARE(page, QByteArray(blankPageText().data(), qsizetype(blankPageText().size())));
  }

  void replacesALongerOldBlankPage() {
    QTemporaryDir dir;
    QFile old(dir.path() + "/blank.htm");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'o'));
    old.close();
    QVERIFY(writeBlankPage(dir.path().toStdString() + "/"));
    QCOMPARE(readFile(dir.path() + "/blank.htm"),
             QByteArray(blankPageText().data(), qsizetype(blankPageText().size())));
  }

  void startsInADirectoryThatCannotBeWritten() {
    FakeMessageBoxes messages;
    FakeUrlOpener urls;
    MainWindow window(
        Services{messages, urls, fakeViewerFactory(), Endpoints{}, "/nonexistent/netskim",
                 "/nonexistent/netskim"});
    window.show();
    window.tabStrip->tabs()->setCurrentIndex(2);
    auto* images = dynamic_cast<ImageSearchPage*>(window.pages()[2]);
    QVERIFY(waitUntil([&] { return images->gallery()->viewer() != nullptr; }));
    auto* viewer = dynamic_cast<FakeHtmlViewer*>(images->gallery()->viewer());
    QCOMPARE(viewer->navigations, QStringList({"/nonexistent/netskim/blank.html"}));
    QVERIFY(messages.shown.isEmpty());
  }

  void makesTheViewerWhenTheImageTabIsFirstShown() {
    TestWindow t;
    MainWindow& w = *t.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The blank page is written at start; the viewer waits for its tab.
    QVERIFY(!readFile(t.directory.path() + "/blank.html").isEmpty());
    QCOMPARE(t.viewersMade, 0);
    w.tabStrip->tabs()->setCurrentIndex(t.tabOf<ImageSearchPage>());
    // First the tab, which says in the gallery's place that the viewer is on its way, on the
    // page's white; the viewer once that has been painted.
    QWidget* place = w.findChild<QWidget*>("IMGViewer");
    auto* waiting = place->findChild<QLabel*>();
    QVERIFY(waiting);
    QCOMPARE(waiting->text(), QStringLiteral("Loading the image viewer..."));
    QCOMPARE(waiting->geometry(), place->rect());
    QCOMPARE(waiting->backgroundRole(), QPalette::Base);
    QVERIFY(waitUntil([&] { return t.viewersMade == 1; }));
    QVERIFY(!place->findChild<QLabel*>());
    QCOMPARE(t.viewer()->navigations, QStringList({t.directory.path() + "/blank.html"}));
    QVERIFY(t.viewer()->silent);

    // It fills the place laid out for it and tells what it is for.
    QWidget* shown = t.viewer()->widget();
    QCOMPARE(shown->parentWidget(), place);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->geometry(), place->rect());
    QCOMPARE(place->accessibleDescription(), QStringLiteral("Image gallery"));
    QCOMPARE(shown->accessibleDescription(), QStringLiteral("Image gallery"));

    // Brought to the front again, the tab keeps its viewer.
    w.tabStrip->tabs()->setCurrentIndex(0);
    w.tabStrip->tabs()->setCurrentIndex(t.tabOf<ImageSearchPage>());
    QCOMPARE(t.viewersMade, 1);
  }

  void beginsTheViewerWhenTheImageTabIsNeared_data() {
    QTest::addColumn<Nearing>("nearing");
    QTest::newRow("Ctrl+Tab onto the tab before it") << Nearing::TurnedForward;
    QTest::newRow("Ctrl+Shift+Tab onto the tab after it") << Nearing::TurnedBack;
    QTest::newRow("the pointer over its tab") << Nearing::PointedAt;
  }

  void beginsTheViewerWhenTheImageTabIsNeared() {
    QFETCH(Nearing, nearing);
    TestWindow t;
    MainWindow& w = *t.window;
    QTabBar* tabs = w.tabStrip->tabs();
    const int image = t.tabOf<ImageSearchPage>();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    switch (nearing) {
      case Nearing::TurnedForward:
        tabs->setCurrentIndex(image - 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), image - 1);
        break;
      case Nearing::TurnedBack:
        tabs->setCurrentIndex(image + 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), image + 1);
        break;
      case Nearing::PointedAt:
        moveMouseOver(tabs, tabs->tabRect(image).center());
        break;
    }
    // Made while its tab is still hidden, and sent to the blank page already.
    QVERIFY(waitUntil([&] { return t.viewersMade == 1; }));
    QVERIFY(t.page<ImageSearchPage>().isHidden());
    QCOMPARE(t.viewer()->navigations, QStringList({t.directory.path() + "/blank.html"}));

    // Brought to the front, the tab shows it at once, with no word that it is on its way.
    tabs->setCurrentIndex(image);
    QWidget* place = w.findChild<QWidget*>("IMGViewer");
    QVERIFY(!place->findChild<QLabel*>());
    QVERIFY(t.viewer()->widget()->isVisible());
    QCOMPARE(t.viewer()->widget()->geometry(), place->rect());
    QCOMPARE(t.viewersMade, 1);
  }

  void showsTheBlankFramesetInTheRealViewer() {
    TestWindow t(true);
    t.showImageTab();
    // The viewer the module made: its widget is the browser's view.
    auto* view =
        qobject_cast<QWebEngineView*>(t.page<ImageSearchPage>().gallery()->viewer()->widget());
    QVERIFY(view);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.first().first().toBool(), true);
    QVariant frameName;
    view->page()->runJavaScript(
        "window.frames.length + ':' + window.frames[0].name + ':' + "
        "window.frames[0].document.body.childElementCount",
        [&](const QVariant& result) { frameName = result; });
    QVERIFY(waitUntil([&] { return frameName.isValid(); }, 10000));
    QCOMPARE(frameName.toString(), QStringLiteral("1:blank:0"));
  }

  void opensBlankTargetsInAViewerWindowOfTheirOwn() {
    TestWindow t(true);
    t.showImageTab();
    HtmlViewer* viewer = t.page<ImageSearchPage>().gallery()->viewer();
    auto* view = qobject_cast<QWebEngineView*>(viewer->widget());
    QVERIFY(view);
    QFile page(t.directory.path() + "/links.html");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><a id=big target=_blank href=blank.html>image</a></body></html>");
    page.close();
    viewer->navigate(page.fileName());
    bool linkShown = false;
    QVERIFY(waitUntil([&] {
      view->page()->runJavaScript("document.getElementById('big') !== null",
                                  [&](const QVariant& r) { linkShown = r.toBool(); });
      return linkShown;
    }, 20000));
    const auto viewerWindows = [] {
      int count = 0;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "PictureWindow") ++count;
      return count;
    };
    QCOMPARE(viewerWindows(), 0);
    view->page()->runJavaScript("document.getElementById('big').click()");
    QVERIFY(waitUntil([&] { return viewerWindows() == 1; }, 60000));
  }

  void switchesPagesByTabTag() {
    TestWindow t;
    MainWindow& w = *t.window;
    w.tabStrip->tabs()->setCurrentIndex(t.tabOf<ImageSearchPage>());
    QVERIFY(!t.page<ImageSearchPage>().isHidden());
    QVERIFY(t.page<WebSearchPage>().isHidden());
    // Selecting the tab in front again leaves its page shown.
    w.tabStrip->tabs()->setCurrentIndex(t.tabOf<ImageSearchPage>());
    QVERIFY(!t.page<ImageSearchPage>().isHidden());
    // A tag that is not a page number changes nothing.
    w.showPageOfTag(QString::number(windowTabs().size() + 1));
    w.showPageOfTag("0");
    w.showPageOfTag("x");
    QVERIFY(!t.page<ImageSearchPage>().isHidden());
    w.tabStrip->tabs()->setCurrentIndex(t.tabOf<FileSearchPage>());
    QVERIFY(!t.page<FileSearchPage>().isHidden());
    QVERIFY(t.page<ImageSearchPage>().isHidden());
  }

  void ctrlTabTurnsTheTabs() {
    TestWindow t;
    MainWindow& w = *t.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(named<QLineEdit>(&t.page<WebSearchPage>(), "Text1"), Qt::Key_Tab,
                    Qt::ControlModifier);
    QVERIFY(!t.page<PageCheckPage>().isHidden());
    // The keyboard goes on in the page in front.
    QVERIFY(named<QLineEdit>(&t.page<PageCheckPage>(), "Text4")->hasFocus());
    const Qt::KeyboardModifiers back = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::keyClick(&t.page<PageCheckPage>(), Qt::Key_Backtab, back);
    QTest::keyClick(&t.page<WebSearchPage>(), Qt::Key_Backtab, back);
    QVERIFY(!t.page<FileSearchPage>().isHidden());
    // Shift+Tab may also arrive as Tab with Shift.
    QTest::keyClick(&t.page<FileSearchPage>(), Qt::Key_Tab, back);
    QVERIFY(!t.page<DownloadSearchPage>().isHidden());
  }

  void enterInTheAddressBoxMovesToTheKeywords() {
    TestWindow t;
    MainWindow& w = *t.window;
    w.show();
    w.tabStrip->tabs()->setCurrentIndex(t.tabOf<PageCheckPage>());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    named<QLineEdit>(&t.page<PageCheckPage>(), "Text4")->setFocus();
    QTest::keyClick(named<QLineEdit>(&t.page<PageCheckPage>(), "Text4"), Qt::Key_Return);
    QVERIFY(waitUntil(
        [&] { return named<QLineEdit>(&t.page<PageCheckPage>(), "Text5")->hasFocus(); }, 2000));
    QVERIFY(t.server.requests().isEmpty());
    QCOMPARE(t.page<PageCheckPage>().exchange().stateCode(), 0);
  }

  void everyEditEnablesItsSearchButton() {
    TestWindow t;
    const auto& pageCheck = t.page<PageCheckPage>();
    const struct { QLineEdit* box; QPushButton* button;
    } pairs[] = {{named<QLineEdit>(&t.page<WebSearchPage>(), "Text1"),
                  named<QPushButton>(&t.page<WebSearchPage>(), "Command1")},
                 {named<QLineEdit>(&pageCheck, "Text4"),
                  named<QPushButton>(&pageCheck, "Command2")},
                 {named<QLineEdit>(&pageCheck, "Text5"),
                  named<QPushButton>(&pageCheck, "Command2")},
                 {named<QLineEdit>(&t.page<ImageSearchPage>(), "Text7"),
                  named<QPushButton>(&t.page<ImageSearchPage>(), "Command3")},
                 {named<QLineEdit>(&t.page<DownloadSearchPage>(), "Text10"),
                  named<QPushButton>(&t.page<DownloadSearchPage>(), "Command4")},
                 {named<QLineEdit>(&t.page<FileSearchPage>(), "Text11"),
                  named<QPushButton>(&t.page<FileSearchPage>(), "Command5")}};
    for (const auto& pair : pairs) {
      pair.button->setEnabled(false);
      QTest::keyClicks(pair.box, "a");
      QVERIFY(pair.button->isEnabled());
    }
  }
};

NETSKIM_TEST_MAIN(WindowTest)
#include "window_test.moc"
