// What the instance says beside its results, through the real window with its proxy pointed at
// the gateway and a fake instance behind it: the engines that did not answer in the status bar
// of the tab that searched (or, when nothing was found, in the error box), the web tab's
// correction, suggestions and answer above its list, and every row's tip.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <memory>

#include "fake_instance.h"
#include "named.h"
#include "tab_driver.h"
#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/image_search_page.h"
#include "search/web/web_search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "window_behind_gateway.h"
#include "app/tab_strip.h"
#include "gateway/gateway_server.h"
#include "ui/status_panels.h"

using namespace netskim;
using namespace netskim::test;

namespace {

// The window, the gateway and the instance behind it.
struct Live : WindowBehindGateway {
  // Brings the tab to the front as a click on it does, then searches `words` as its user does:
  // true once the tab is at rest again.
  [[nodiscard]] bool search(SearchPage& page, const QString& words) {
    auto* keywords = dynamic_cast<KeywordSearchPage*>(&page);
    return keywords != nullptr && t.showTab(page) && netskim::test::search(*keywords, words);
  }

  static void waitForRest(SearchPage& page) {
    QVERIFY(waitUntil([&] { return page.exchange().stateCode() != 0; }));
    QVERIFY(waitUntil(
        [&] { return page.searchButton()->isEnabled() && page.exchange().stateCode() == 0; },
        20000));
  }

  QString note() const { return t.window->statusPanels->searchNote(); }
  bool noteShown() const { return !named<QLabel>(t.window.get(), "Panel3")->isHidden(); }

  QStringList errors() const {
    QStringList texts;
    for (const ShownMessage& each : t.messages.shown)
      if (each.title == "Error") texts << each.text;
    return texts;
  }

};

// `answer` with the instance's own fields beside its results.
QByteArray with(const QByteArray& answer, const QJsonObject& fields) {
  QJsonObject object = QJsonDocument::fromJson(answer).object();
  for (auto field = fields.begin(); field != fields.end(); ++field)
    object[field.key()] = field.value();
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

const QJsonArray kTwoFailing{QJsonArray{"bing", "timeout"}, QJsonArray{"qwant", "access denied"}};
constexpr const char* kTwoFailingNote =
    "2 engines did not answer: bing (timeout), qwant (access denied)";

// Each tab: its page class through a search, the category it asks, its list.
struct Tab {
  const char* name;
  const char* category;
  const char* list;  // none for the gallery
};
const Tab kTabs[] = {{"web", "general", "ListView1"},
                     {"images", "images", nullptr},
                     {"downloads", "it", "ListView3"},
                     {"files", "files", "ListView4"}};

SearchPage& pageOf(Live& live, const QString& name) {
  if (name == "web") return live.t.page<WebSearchPage>();
  if (name == "images") return live.t.page<ImageSearchPage>();
  if (name == "downloads") return live.t.page<DownloadSearchPage>();
  return live.t.page<FileSearchPage>();
}

// Results that each tab lists: with pictures for the gallery, engines and a date for the tips.
QByteArray listed(Live& live, int count, const QJsonObject& fields = {}) {
  const auto more = [&](QJsonObject& result, int i) {
    result["img_src"] = live.instance.pictureAddress(QStringLiteral("full%1").arg(i));
    result["engines"] = QJsonArray{"google", "bing"};
    if (i == 1) result["publishedDate"] = "2024-05-01";
  };
  return with(FakeInstance::results("hit", 1, count, 0, more), fields);
}

void keyClick(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Space); }

// Where Tab goes from `widget`: the next in the focus chain that takes focus by Tab.
QWidget* nextTabStop(QWidget* widget) {
  for (QWidget* next = widget->nextInFocusChain(); next != widget;
       next = next->nextInFocusChain()) {
    if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
        !next->isHidden() && next->isVisibleTo(widget->window()))
      return next;
  }
  return widget;
}

}  // namespace

class SearchNotesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Engines that failed while others answered are named in the status bar of the tab that
  // searched, without a box, until its next search; another tab in front shows its own.
  void aFailingEngineIsNamedOnEachTab_data() {
    QTest::addColumn<QString>("tab");
    for (const Tab& tab : kTabs) QTest::newRow(tab.name) << QString(tab.name);
  }
  void aFailingEngineIsNamedOnEachTab() {
    QFETCH(QString, tab);
    const Tab& row = *std::find_if(std::begin(kTabs), std::end(kTabs),
                                   [&](const Tab& each) { return tab == each.name; });
    Live live;
    if (tab == "images") live.t.showImageTab();
    live.instance.answer(row.category, 1,
                         {200, listed(live, 3, {{"unresponsive_engines", kTwoFailing}})});
    SearchPage& page = pageOf(live, tab);
    QVERIFY(live.search(page, "cats"));
    QCOMPARE(live.errors(), QStringList());
    QCOMPARE(live.note(), QString(kTwoFailingNote));
    QVERIFY(live.noteShown());
    if (row.list) QCOMPARE(named<QTreeWidget>(&page, row.list)->topLevelItemCount(), 3);

    // The web tab in front has a note of its own: none.
    live.t.window->tabStrip->tabs()->setCurrentIndex(tab == "web" ? 4 : 0);
    QCOMPARE(live.note(), QString());
    QVERIFY(!live.noteShown());

    // The next search of the tab, whose engines all answered, says nothing of them.
    live.instance.answer(row.category, 1, {200, listed(live, 2)});
    QVERIFY(live.search(page, "dogs"));
    QCOMPARE(live.note(), QString());
    QVERIFY(!live.noteShown());
    QCOMPARE(live.errors(), QStringList());
  }

  // Nothing found while engines failed: the error box names them with their reasons, in place
  // of the tab's own "nothing found".
  void allEnginesFailingIsTold_data() { aFailingEngineIsNamedOnEachTab_data(); }
  void allEnginesFailingIsTold() {
    QFETCH(QString, tab);
    const Tab& row = *std::find_if(std::begin(kTabs), std::end(kTabs),
                                   [&](const Tab& each) { return tab == each.name; });
    Live live;
    if (tab == "images") live.t.showImageTab();
    live.instance.answer(
        row.category, 1,
        {200, with(FakeInstance::results("none", 1, 0, 0),
                   {{"unresponsive_engines", kTwoFailing}})});
    QVERIFY(live.search(pageOf(live, tab), "cats"));
    const QStringList errors = live.errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("Nothing was found, and 2 engines of the search instance did not "
                                "answer: bing (timeout), qwant (access denied)."),
             qPrintable(errors[0]));
    QCOMPARE(live.t.messages.shown.size(), std::size_t(1));  // no "nothing found" besides
  }

  // The correction and each suggestion are link-like buttons, reached by the keyboard and
  // named by their words, each searching its words when clicked or pressed.
  void aSuggestionAndACorrectionAreSearched() {
    Live live;
    live.instance.answer(
        "general", 1,
        {200, listed(live, 3,
                     {{"corrections", QJsonArray{"librari"}},
                      {"suggestions", QJsonArray{"library near me", "library & archive", "a",
                                                 "b", "c", "d", "e"}}})});
    WebSearchPage& page = live.t.page<WebSearchPage>();
    auto* list = named<QTreeWidget>(&page, "ListView1");
    const QRect listPlace = list->geometry();
    QVERIFY(live.search(page, "libary"));
    QVERIFY(!named<QWidget>(&page, "WebNotes")->isHidden());
    QCOMPARE(named<QLabel>(&page, "DidYouMean")->text(), QStringLiteral("Did you mean:"));
    auto* correction = named<QPushButton>(&page, "Correction1");
    QCOMPARE(correction->text(), QStringLiteral("librari"));
    QCOMPARE(correction->accessibleName(), QStringLiteral("librari"));
    // The keyboard goes from the Search button through the correction and the suggestions to
    // the list.
    QVERIFY(correction->focusPolicy() & Qt::TabFocus);
    QCOMPARE(nextTabStop(page.searchButton()), correction);
    QCOMPARE(nextTabStop(correction), named<QPushButton>(&page, "Suggestion1"));
    QCOMPARE(nextTabStop(named<QPushButton>(&page, "Suggestion5")),
             named<QTreeWidget>(&page, "ListView1"));
    auto* second = named<QPushButton>(&page, "Suggestion2");
    QCOMPARE(second->text(), QStringLiteral("library && archive"));  // no shortcut of its own
    QCOMPARE(second->accessibleName(), QStringLiteral("library & archive"));
    QCOMPARE(second->accessibleDescription(), QStringLiteral("Searches for this suggestion"));
    QVERIFY(page.findChild<QPushButton*>("Suggestion5"));
    QVERIFY(!page.findChild<QPushButton*>("Suggestion6"));
    // The list keeps the rest of its place, below the suggestions.
    QVERIFY(list->geometry().top() > named<QWidget>(&page, "WebNotes")->geometry().bottom());
    QCOMPARE(list->geometry().bottom(), listPlace.bottom());
    QCOMPARE(named<QWidget>(&page, "WebNotes")->geometry().top(), listPlace.top());

    live.instance.answer("general", 1, {200, listed(live, 2)});
    correction->click();
    Live::waitForRest(page);
    QCOMPARE(named<QLineEdit>(&page, "Text1")->text(), QStringLiteral("librari"));
    QVERIFY(live.instance.searches.contains(QStringLiteral("general 1 librari")));
    // An answer without any of them hides the strip, and the list has its place back.
    QVERIFY(named<QWidget>(&page, "WebNotes")->isHidden());
    QCOMPARE(list->geometry(), listPlace);

    live.instance.answer("general", 1,
                         {200, listed(live, 1, {{"suggestions", QJsonArray{"library near me"}}})});
    QVERIFY(live.search(page, "library"));
    keyClick(named<QPushButton>(&page, "Suggestion1"));
    Live::waitForRest(page);
    QVERIFY(live.instance.searches.contains(QStringLiteral("general 1 library near me")));
    QCOMPARE(live.t.messages.shown.size(), std::size_t(0));
  }

  // While it is shown the strip keeps to the top of the list's place as the window's layout
  // scales it, the list below; hidden, the list has all of its place.
  void theNotesKeepAboveTheListAsTheWindowResizes() {
    Live live;
    MainWindow& w = *live.t.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WebSearchPage& page = live.t.page<WebSearchPage>();
    auto* list = named<QTreeWidget>(&page, "ListView1");
    auto* strip = named<QWidget>(&page, "WebNotes");
    live.instance.answer("general", 1,
                         {200, listed(live, 2, {{"suggestions", QJsonArray{"more"}}})});
    QVERIFY(live.search(page, "cats"));
    QVERIFY(!strip->isHidden());
    for (const double factor : {1.5, 1.0}) {
      const QRect before = list->geometry();
      w.setOuterSizeTwips(9120 * factor, 6510 * factor);
      QVERIFY(waitUntil([&] { return list->geometry() != before; }));
      QCOMPARE(strip->geometry().bottom() + 1, list->geometry().top());
      QCOMPARE(strip->geometry().width(), list->geometry().width());
    }
    const QRect shrunk = list->geometry();
    live.instance.answer("general", 1, {200, listed(live, 2)});
    QVERIFY(live.search(page, "dogs"));
    QVERIFY(strip->isHidden());
    QCOMPARE(list->geometry().top(), strip->geometry().top());
    QCOMPARE(list->geometry().bottom(), shrunk.bottom());
  }

  // A direct answer, else an infobox's title and first lines, in one selectable line above the
  // list; its link opens through the URL opener, which opens web addresses only.
  void anAnswerAndAnInfoboxAreShown_data() {
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("link");  // the button's text; empty: none
    QTest::addColumn<QString>("opened");
    QTest::newRow("answer")
        << QJsonObject{{"answers", QJsonArray{QJsonObject{
                                       {"answer", "42 is the answer"},
                                       {"url", "https://answers.example/42"}}}}}
        << "42 is the answer" << "answers.example" << "https://answers.example/42";
    QTest::newRow("older answer, no link")
        << QJsonObject{{"answers", QJsonArray{"7 days"}}} << "7 days" << "" << "";
    QTest::newRow("infobox")
        << QJsonObject{{"infoboxes",
                        QJsonArray{QJsonObject{{"infobox", "Library"},
                                               {"content", "A collection of books.\nMore."},
                                               {"id", "https://wiki.example/Library"}}}}}
        << "Library: A collection of books. More." << "wiki.example"
        << "https://wiki.example/Library";
    QTest::newRow("a link to a file is left out")
        << QJsonObject{{"answers", QJsonArray{QJsonObject{{"answer", "x"},
                                                          {"url", "file:///etc/passwd"}}}}}
        << "x" << "" << "";
  }
  void anAnswerAndAnInfoboxAreShown() {
    QFETCH(QJsonObject, fields);
    QFETCH(QString, line);
    QFETCH(QString, link);
    QFETCH(QString, opened);
    Live live;
    live.instance.answer("general", 1, {200, listed(live, 2, fields)});
    WebSearchPage& page = live.t.page<WebSearchPage>();
    QVERIFY(live.search(page, "answer"));
    auto* answer = named<QLabel>(&page, "AnswerLine");
    QCOMPARE(answer->text(), line);
    QCOMPARE(answer->textFormat(), Qt::PlainText);
    QVERIFY(answer->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QVERIFY(answer->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(!page.findChild<QLabel*>("DidYouMean"));
    auto* button = page.findChild<QPushButton*>("AnswerLink");
    QCOMPARE(button ? button->text() : QString(), link);
    if (button) button->click();
    QCOMPARE(live.t.urls.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
  }

  // Each row's tip, and what a screen reader tells of it, is its snippet, the engines that
  // found it and its date when given, on every tab; the gallery's as its links' titles.
  void everyRowTellsItsSnippetEnginesAndDate_data() { aFailingEngineIsNamedOnEachTab_data(); }
  void everyRowTellsItsSnippetEnginesAndDate() {
    QFETCH(QString, tab);
    const Tab& row = *std::find_if(std::begin(kTabs), std::end(kTabs),
                                   [&](const Tab& each) { return tab == each.name; });
    Live live;
    if (tab == "images") live.t.showImageTab();
    live.instance.answer(row.category, 1, {200, listed(live, 2)});
    SearchPage& page = pageOf(live, tab);
    QVERIFY(live.search(page, "cats"));
    const QString first = "About hit number 1\nFound by: google, bing\nPublished: 2024-05-01";
    const QString second = "About hit number 2\nFound by: google, bing";
    if (row.list) {
      auto* list = named<QTreeWidget>(&page, row.list);
      QCOMPARE(list->topLevelItemCount(), 2);
      for (int column = 0; column < list->columnCount(); ++column) {
        QCOMPARE(list->topLevelItem(0)->data(column, Qt::AccessibleDescriptionRole).toString(),
                 first);
        QCOMPARE(list->topLevelItem(0)->toolTip(column),
                 "<qt>About hit number 1<br>Found by: google, bing<br>Published: "
                 "2024-05-01</qt>");
      }
      QCOMPARE(list->topLevelItem(1)->data(0, Qt::AccessibleDescriptionRole).toString(), second);
    } else {
      QFile gallery(QDir(live.t.directory.path()).filePath("images.html"));
      QVERIFY(gallery.open(QIODevice::ReadOnly));
      const QByteArray text = gallery.readAll();
      QVERIFY2(text.contains("title=\"About hit number 1&#10;Found by: google, bing&#10;"
                             "Published: 2024-05-01\""),
               text.constData());
      QVERIFY(text.contains("title=\"About hit number 2&#10;Found by: google, bing\""));
    }
  }

  // Markup, control characters and texts of a megabyte in what the instance says are shown
  // as plain text cut to a bound, in the buttons, the answer line, the tips and the status bar.
  void hostileTextsArePlainAndBounded() {
    Live live;
    const QString huge = QStringLiteral("<b>x</b>").repeated(128 * 1024);  // 1 MiB
    const QString marked = QStringLiteral("<img src='file:///etc/x'>\x1b[2J\r\n<b>bold</b>");
    const auto more = [&](QJsonObject& result, int i) {
      result["content"] = i == 1 ? huge : marked;
      result["engines"] = QJsonArray{"<b>g</b>\x07"};
    };
    live.instance.answer(
        "general", 1,
        {200, with(FakeInstance::results("hit", 1, 2, 0, more),
                   {{"suggestions", QJsonArray{huge, marked}},
                    {"corrections", QJsonArray{marked}},
                    {"answers", QJsonArray{QJsonObject{{"answer", huge}, {"url", huge}}}},
                    {"unresponsive_engines", QJsonArray{QJsonArray{marked, huge}}}})});
    WebSearchPage& page = live.t.page<WebSearchPage>();
    QVERIFY(live.search(page, "hostile"));
    QCOMPARE(live.errors(), QStringList());

    const QString plainMarked = "<img src='file:///etc/x'> [2J  <b>bold</b>";
    auto* correction = named<QPushButton>(&page, "Correction1");
    QCOMPARE(correction->accessibleName(), plainMarked);
    QCOMPARE(correction->toolTip(), "<qt>" + plainMarked.toHtmlEscaped() + "</qt>");
    auto* first = named<QPushButton>(&page, "Suggestion1");
    QCOMPARE(first->accessibleName().toUtf8().size(), 300);  // the gateway's bound
    QCOMPARE(first->text().size(), 60);                      // what a button shows
    QCOMPARE(named<QPushButton>(&page, "Suggestion2")->accessibleName(), plainMarked);

    auto* answer = named<QLabel>(&page, "AnswerLine");
    QCOMPARE(answer->textFormat(), Qt::PlainText);
    QVERIFY(answer->text().startsWith("<b>x</b>"));
    QVERIFY(answer->text().toUtf8().size() <= 1024);
    QVERIFY(!page.findChild<QPushButton*>("AnswerLink"));  // no address in it

    auto* list = named<QTreeWidget>(&page, "ListView1");
    const QString tip = list->topLevelItem(1)->data(0, Qt::AccessibleDescriptionRole).toString();
    QCOMPARE(tip, plainMarked + "\nFound by: <b>g</b>");
    QVERIFY(list->topLevelItem(1)->toolTip(0).contains("&lt;img src="));
    QVERIFY(!list->topLevelItem(1)->toolTip(0).contains("<img"));
    QVERIFY(list->topLevelItem(0)->toolTip(0).toUtf8().size() < 8 * 1024);

    QVERIFY(live.note().startsWith("1 engine did not answer: " + plainMarked + " (<b>x</b>"));
    QVERIFY(live.note().toUtf8().size() < 1024);
    QCOMPARE(named<QLabel>(live.t.window.get(), "Panel3")->textFormat(), Qt::PlainText);
  }
};

NETSKIM_TEST_MAIN(SearchNotesWindowTest)
#include "search_notes_window_tests.moc"
