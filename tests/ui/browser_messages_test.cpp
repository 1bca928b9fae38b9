// The embedded browser's own lines go to the program's log, shown only when asked for; every
// other message goes on to the handler before.
#include "search/images/image_search_page.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/browser_messages.h"
#include "ui/late_html_viewer.h"

#include <QLoggingCategory>
#include <QWebEngineView>
#include <QtTest>

using namespace netskim;
using namespace netskim::test;

namespace {

QStringList received;
QtMessageHandler before = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  received << QStringLiteral("%1: %2").arg(QLatin1String(context.category), message);
  before(type, context, message);
}

Q_LOGGING_CATEGORY(pageConsole, "js")
Q_LOGGING_CATEGORY(programOwn, "netskim.test")

void sayEveryKind() {
  qWarning("No suitable graphics backend found\n");
  qInfo("Sandboxing disabled by user.");
  qCWarning(pageConsole, "crbug/1173575, non-JS module files deprecated.");
  qWarning("No suitable graphics backend found, said the program");
  qCWarning(programOwn, "No suitable graphics backend found");
  qWarning("The proxy refused");
}

}  // namespace

class BrowserMessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { before = qInstallMessageHandler(capture); }
  void init() { received.clear(); }

  void keepsTheBrowsersLinesOutUnlessAskedFor() {
    routeBrowserMessages(false);
    sayEveryKind();
    QCOMPARE(received, (QStringList{
                           "default: No suitable graphics backend found, said the program",
                           "netskim.test: No suitable graphics backend found",
                           "default: The proxy refused",
                       }));
  }

  void showsThemWhenAskedFor() {
    routeBrowserMessages(true);
    sayEveryKind();
    QCOMPARE(received.size(), 6);
    QCOMPARE(received[2], QStringLiteral("js: crbug/1173575, non-JS module files deprecated."));
  }

  // The image tab's first show in the real window, with the real viewer: its page loads, and
  // none of the browser's own lines reach the terminal.
  void theImageTabsFirstShowSaysNothingOfTheBrowsers() {
    routeBrowserMessages(false);
    TestWindow t(true);
    t.showImageTab();
    auto* view =
        qobject_cast<QWebEngineView*>(t.page<ImageSearchPage>().gallery()->viewer()->widget());
    QVERIFY(view != nullptr);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(20000));
    for (const QString& line : received)
      QVERIFY2(!line.startsWith("js:") && !line.contains("No suitable graphics backend") &&
                   !line.contains("Sandboxing disabled"),
               qPrintable(line));
  }
};

NETSKIM_TEST_MAIN(BrowserMessagesTest)
#include "browser_messages_test.moc"
