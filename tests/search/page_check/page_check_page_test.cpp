// The page check end to end in the real window: the page is fetched from a loopback server
// (plain, over TLS, through a proxy's tunnel), cleaned and checked.
#include "named.h"
#include "tab_driver.h"
#include "request_lines.h"
#include "search/page_check/page_check_page.h"
#include "search/page_check/page_text.h"
#include "test_main.h"
#include "tls_server.h"
#include "ui/status_panels.h"
#include "window_page_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTreeWidget>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace netskim;
using namespace netskim::test;

namespace {

using Fixture = WindowPageFixture<PageCheckPage>;

// The rows of the result list, "keyword|result" each.
QStringList rows(const Fixture& t) {
  QStringList shown;
  for (int i = 0; i < named<QTreeWidget>(t.page, "ListView2")->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = named<QTreeWidget>(t.page, "ListView2")->topLevelItem(i);
    shown << row->text(0) + "|" + row->text(1);
  }
  return shown;
}

// The page check's cleaning, held where it begins until the test lets it go on or the check
// is given up; then the page is cleaned for real. A window that never answers would never
// let it go: after half a minute it goes on by itself, and the test sees it did.
class HeldCleaning {
 public:
  PageCleaning cleaning() {
    return [this](std::string_view body, const std::atomic<bool>& stop) {
      {
        std::unique_lock lock(mutex_);
        ++begun_;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The stop flag tells no one: it is looked at every few milliseconds.
        while (!released_ && !stop.load()) {
          if (changed_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                               std::chrono::milliseconds(5))) ==
                  std::cv_status::timeout &&
              std::chrono::steady_clock::now() >= deadline) {
            gaveUp_ = true;
            break;
          }
        }
      }
      return pageText(body, stop);
    };
  }
  int begun() {
    std::lock_guard lock(mutex_);
    return begun_;
  }
  // Whether a cleaning went on by itself, the window not having answered in time.
  bool gaveUp() {
    std::lock_guard lock(mutex_);
    return gaveUp_;
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int begun_ = 0;
  bool released_ = false;
  bool gaveUp_ = false;
};

// Shown and active with the tab in front, as the window's keys (Esc) need it to be.
void showWindow(Fixture& t) {
  QVERIFY(t.showTab(*t.page));
  t.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
}

// Starts a check whose cleaning the test holds, and waits until the cleaning has begun.
void startHeldCheck(Fixture& t, HeldCleaning& held, const QByteArray& body,
                    const QString& keywords) {
  const int before = held.begun();
  t.page->setCleaning(held.cleaning());
  t.server.queue(Reply::ok(body));
  named<QLineEdit>(t.page, "Text4")->setText("localhost/page.html");
  named<QLineEdit>(t.page, "Text5")->setText(keywords);
  QTest::keyClick(named<QLineEdit>(t.page, "Text5"), Qt::Key_Return);
  QVERIFY(waitUntil([&] { return held.begun() > before; }, 10000));
}

const QByteArray kPetsPage =
    "<html><head><title>Pets</title><script>var gerbil = 1;</script></head>"
    "<body class=\"bird\"><p>A <b>Dog</b> and its hamsters  nearby.</p>"
    "<a href=\"/fish.html\">a link</a></body></html>";

}  // namespace

class PageCheckPageTest : public QObject {
  Q_OBJECT

 private slots:
  void sendsTheRequestDirectlyAndThroughTheProxy_data() {
    QTest::addColumn<bool>("viaProxy");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("direct") << false
                            << QByteArray("GET /docs/a.html HTTP/1.1\r\nHost: localhost\r\n"
                                          "Connection: close\r\nAccept: */*\r\n\r\n");
    QTest::newRow("proxy") << true
                           << QByteArray("GET http://www.site.test/docs/a.html HTTP/1.1\r\n"
                                         "Host: www.site.test\r\nProxy-Connection: close\r\n"
                                         "Accept: */*\r\n\r\n");
  }

  void sendsTheRequestDirectlyAndThroughTheProxy() {
    QFETCH(bool, viaProxy);
    QFETCH(QByteArray, expected);
    Fixture t;
    if (viaProxy) t.useProxy();
    t.server.queue(Reply::ok(kPetsPage));
    // Directly the page's host is reached on the direct port: the loopback server.
    QVERIFY(check(t, viaProxy ? "http://www.site.test/docs/a.html" : "http://localhost/docs/a.html",
                  "dog"));
    QCOMPARE(t.server.requests(), QList<QByteArray>({expected}));
    // No "Connected" for this socket: what panel 2 shows is the page's own business.
    QCOMPARE(rows(t), QStringList({"dog|Found"}));
  }

  void checksTheKeywords_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("any") << kPetsPage << "Cat DOG" << 0
                         << QStringList({"cat|Not Found", "dog|Found"});
    QTest::newRow("all") << kPetsPage << "Cat DOG" << 1
                         << QStringList({"Not all keywords are found in this page|"});
    QTest::newRow("exact") << kPetsPage << "Cat DOG" << 2
                           << QStringList({"Keyword/s not found in this page|"});
    QTest::newRow("exact found") << kPetsPage << "Dog and" << 2 << QStringList({"Dog and|Found"});
    QTest::newRow("exact with its blanks") << kPetsPage << "hamsters  nearby" << 2
                                           << QStringList({"hamsters  nearby|Found"});
    QTest::newRow("exact, one blank missing") << kPetsPage << "hamsters nearby" << 2
                                              << QStringList({"Keyword/s not found in this page|"});
    // Only the tags go: the title and the script are text, an attribute is not.
    QTest::newRow("inside tags") << kPetsPage << "bird fish gerbil pets" << 0
                                 << QStringList({"bird|Not Found", "fish|Not Found",
                                                 "gerbil|Found", "pets|Found"});
    QTest::newRow("inside a longer word") << kPetsPage << "hamster" << 0
                                          << QStringList({"hamster|Found"});
    QTest::newRow("double blank") << kPetsPage << "dog  link" << 1
                                  << QStringList({"dog|Found", "|Found", "link|Found"});
    QTest::newRow("trailing blanks") << kPetsPage << "dog  " << 0
                                     << QStringList({"dog|Found", "|Found", "|Found"});
    // Nothing but tags: the page is searched with them.
    QTest::newRow("tags only") << QByteArray("<p class=\"x\"></p>") << "class" << 0
                               << QStringList({"class|Found"});
    QTest::newRow("empty body") << QByteArray() << "dog" << 0 << QStringList();
  }

  void checksTheKeywords() {
    QFETCH(QByteArray, body);
    QFETCH(QString, keywords);
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    Fixture t;
    t.server.queue(Reply::ok(body));
    QVERIFY(check(t, "localhost/page.html", keywords, mode));
    QCOMPARE(rows(t), expected);
    QVERIFY(!t.messages.errorShown());
  }

  // The same words in three forms: the header names the charset, a <meta> does, or nothing
  // does and the bytes are Latin-1. Keywords in capitals and accents, the page in small letters.
  void checksThePageInItsCharacterSet_data() {
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QStringList>("expected");
    const QString words = QString::fromUtf8("FÜR Café LAIT GRÜẞE");
    const QStringList found = {QString::fromUtf8("für|Found"), QString::fromUtf8("café|Found"),
                               "lait|Found", QString::fromUtf8("grüße|Found")};
    QTest::newRow("header charset")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                      "<p>Gr\xc3\xbc\xc3\x9f" "e f\xc3\xbcr dich, caf\xc3\xa9 au lait</p>")
        << words << found;
    QTest::newRow("meta charset")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"
                      "<html><head><meta charset=\"iso-8859-15\"></head>"
                      "<p>Gr\xfc\xdf" "e f\xfcr dich, caf\xe9 au lait</p>")
        << words << found;
    QTest::newRow("no charset, Latin-1")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n<p>Gr\xfc\xdf" "e f\xfcr dich, caf\xe9 au lait</p>")
        << words << found;
    // A <meta> is believed before the bytes are guessed at: windows-1251 read as Latin-1 would
    // be "Ïðèâåò".
    QTest::newRow("meta before the guess")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n<meta http-equiv=Content-Type "
                      "content=\"text/html; charset=windows-1251\"><p>\xcf\xf0\xe8\xe2\xe5\xf2 "
                      "\xec\xe8\xf0</p>")
        << QString::fromUtf8("ПРИВЕТ Мир мор")
        << QStringList({QString::fromUtf8("привет|Found"), QString::fromUtf8("мир|Found"),
                        QString::fromUtf8("мор|Not Found")});
    // A name nobody knows gives way to the next rule: the bytes are UTF-8.
    QTest::newRow("unknown header charset")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=x-no-such\r\n\r\n"
                      "<p>\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e</p>")
        << QString::fromUtf8("日本 語") << QStringList({QString::fromUtf8("日本|Found"),
                                                          QString::fromUtf8("語|Found")});
  }

  void checksThePageInItsCharacterSet() {
    QFETCH(QByteArray, response);
    QFETCH(QString, keywords);
    QFETCH(QStringList, expected);
    Fixture t;
    t.server.queue(Reply::raw(response));
    QVERIFY(check(t, "localhost/page.html", keywords));
    QCOMPARE(rows(t), expected);
    // The exact search shows the phrase as typed.
    t.server.queue(Reply::raw(response));
    QVERIFY(check(t, "localhost/page.html", keywords.section(' ', 0, 0), 2));
    QCOMPARE(rows(t), QStringList({keywords.section(' ', 0, 0) + "|Found"}));
  }

  void sendsAnAddressBeyondAsciiEncoded() {
    Fixture t;
    t.useProxy();
    t.server.queue(Reply::ok(kPetsPage));
    QVERIFY(check(t, QString::fromUtf8("http://münchen.test/straße/café?q=日本&a=1"), "dog"));
    QCOMPARE(t.server.requests().value(0),
             QByteArray("GET http://xn--mnchen-3ya.test/stra%C3%9Fe/caf%C3%A9?q=%E6%97%A5%E6%9C%AC"
                        "&a=1 HTTP/1.1\r\nHost: xn--mnchen-3ya.test\r\nProxy-Connection: close\r\n"
                        "Accept: */*\r\n\r\n"));
    QCOMPARE(rows(t), QStringList({"dog|Found"}));
  }

  void asksForBothFields() {
    Fixture t;
    for (const auto& [address, keywords] : {std::pair{"", "dog"}, std::pair{"localhost", ""}}) {
      named<QLineEdit>(t.page, "Text4")->setText(address);
      named<QLineEdit>(t.page, "Text5")->setText(keywords);
      named<QPushButton>(t.page, "Command2")->click();
    }
    QCOMPARE(t.messages.texts(),
             QStringList({"Both Fields Are Mandatory!!!", "Both Fields Are Mandatory!!!"}));
    QCOMPARE(t.server.connections(), 0);
  }

  void aSchemeInCapitalsIsPartOfTheHostAndFails() {
    Fixture t;
    QVERIFY(check(t, "HTTP://localhost/page.html", "dog"));
    QVERIFY(t.messages.errorShown());
    QCOMPARE(t.server.connections(), 0);
    QVERIFY(rows(t).isEmpty());
  }

  void usesThePortOfTheAddress() {
    Fixture t;
    // The direct port leads nowhere: only the address's own port reaches the server.
    {
      QTcpServer closed;
      closed.listen(QHostAddress::LocalHost, 0);
      t.endpoints.directPort = closed.serverPort();
    }
    t.restart();
    t.server.queue(Reply::ok(kPetsPage));
    const QString authority = "127.0.0.1:" + QString::number(t.server.port());
    QVERIFY(check(t, "http://" + authority + "/a.html", "dog"));
    QCOMPARE(t.server.requests().value(0),
             "GET /a.html HTTP/1.1\r\nHost: " + authority.toLatin1() +
                 "\r\nConnection: close\r\nAccept: */*\r\n\r\n");
    QCOMPARE(rows(t), QStringList({"dog|Found"}));
  }

  void checksASecurePage() {
    Fixture t;
    TlsServer tls(TlsServer::Mode::Direct);
    tls.reply = "HTTP/1.1 200 OK\r\n\r\n<p>A secure <i>dog</i></p>";
    QVERIFY(check(t, "https://127.0.0.1:" + QString::number(tls.port()) + "/secure.html",
                  "dog cat"));
    QCOMPARE(rows(t), QStringList({"dog|Found", "cat|Not Found"}));
    QCOMPARE(tls.requests.size(), 1);
    QVERIFY(!t.messages.errorShown());
  }

  void checksASecurePageThroughTheProxysTunnel() {
    Fixture t;
    TlsServer proxy(TlsServer::Mode::TunnelProxy);
    proxy.reply = "HTTP/1.1 200 OK\r\n\r\n<p>A secure <i>dog</i></p>";
    t.useProxy();
    t.window->proxySettings().port = proxy.port();
    QVERIFY(check(t, "https://localhost/secure.html", "dog"));
    QCOMPARE(proxy.tunnelRequests,
             QList<QByteArray>({"CONNECT localhost:443 HTTP/1.1\r\nHost: localhost:443\r\n\r\n"}));
    QCOMPARE(proxy.requests.value(0),
             QByteArray("GET /secure.html HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
                        "Accept: */*\r\n\r\n"));
    QCOMPARE(rows(t), QStringList({"dog|Found"}));
  }

  void refusesAnUntrustedCertificate() {
    Fixture t;
    TlsServer tls(TlsServer::Mode::Direct, TlsServer::Certificate::Untrusted);
    QVERIFY(check(t, "https://127.0.0.1:" + QString::number(tls.port()) + "/", "dog"));
    QCOMPARE(t.messages.shown.size(), 1);
    const ShownMessage& box = t.messages.shown.first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QVERIFY2(
        box.text.startsWith("Error occurred.\r\nError #: " +
                            QString::number(QAbstractSocket::SslHandshakeFailedError) + "\r\n"),
        qPrintable(box.text));
    QVERIFY(rows(t).isEmpty());
    QVERIFY(tls.requests.isEmpty());
  }

  void aChunkedPageIsCheckedAsIfItCameWhole() {
    Fixture t;
    // The chunks split a word and a tag.
    t.server.queue(Reply::raw(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
        "6\r\n<p>hou\r\n9\r\nnd</p><im\r\n7\r\ng src=x\r\n8\r\n>catfish\r\n0\r\n\r\n"));
    QVERIFY(check(t, "localhost/", "hound catfish src", 0));
    QCOMPARE(rows(t), QStringList({"hound|Found", "catfish|Found", "src|Not Found"}));
  }

  // While the page is cleaned the window goes on: a key typed is in its box while the
  // cleaning is still held, the status says the check runs, and a new search gives the
  // running check up: only the new page's rows come.
  void answersKeysWhileThePageIsCleaned() {
    Fixture t;
    showWindow(t);
    HeldCleaning held;
    startHeldCheck(t, held, "<p>A dog</p>", "dog");
    QCOMPARE(t.window->statusPanels->activity(), QStringLiteral("Checking the page"));
    QVERIFY(!named<QPushButton>(t.page, "Command2")->isEnabled());

    QTest::keyClicks(named<QLineEdit>(t.page, "Text5"), " cat");
    QCOMPARE(named<QLineEdit>(t.page, "Text5")->text(), QStringLiteral("dog cat"));
    QVERIFY(named<QPushButton>(t.page, "Command2")->isEnabled());
    QVERIFY(!held.gaveUp());

    startHeldCheck(t, held, "<p>A cat</p>", "dog cat");
    held.release();
    QVERIFY(waitUntil([&] { return !t.page->checksOutstanding(); }, 10000));
    QCOMPARE(rows(t), QStringList({"dog|Not Found", "cat|Found"}));
    QVERIFY(named<QPushButton>(t.page, "Command2")->isEnabled());
    QCOMPARE(t.window->statusPanels->activity(), QString());
    QVERIFY(!held.gaveUp());
  }

  // Esc while the page is cleaned stops the check as it stops a fetch, and what the
  // given-up cleaning finds never reaches the list.
  void escGivesUpTheCheck() {
    Fixture t;
    showWindow(t);
    HeldCleaning held;
    startHeldCheck(t, held, kPetsPage, "dog");
    QTest::keyClick(t.window.get(), Qt::Key_Escape);
    QVERIFY(!held.gaveUp());
    QCOMPARE(t.messages.texts(), QStringList({"User cancel the operation"}));
    QVERIFY(named<QPushButton>(t.page, "Command2")->isEnabled());
    QCOMPARE(t.window->statusPanels->connectionState(), QStringLiteral("Closed"));
    QCOMPARE(t.window->statusPanels->activity(), QString());

    QVERIFY(waitUntil([&] { return !t.page->checksOutstanding(); }, 10000));
    QVERIFY(rows(t).isEmpty());
    QCOMPARE(t.page->body(), std::string());
    QCOMPARE(t.window->statusPanels->activity(), QString());
    // A second Esc finds nothing running.
    QTest::keyClick(t.window.get(), Qt::Key_Escape);
    QCOMPARE(t.messages.shown.size(), 1);
  }

  // A change of mode, by the keyboard in the mode list, checks the fetched text again: the
  // rows of the mode now chosen, no new request.
  void aChangeOfModeChecksTheTextAgain_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("any to all") << 0 << int(Qt::Key_Down)
                                << QStringList({"Not all keywords are found in this page|"});
    QTest::newRow("all to exact") << 1 << int(Qt::Key_Down)
                                  << QStringList({"Keyword/s not found in this page|"});
    QTest::newRow("exact to all") << 2 << int(Qt::Key_Up)
                                  << QStringList({"Not all keywords are found in this page|"});
    QTest::newRow("all to any") << 1 << int(Qt::Key_Up)
                                << QStringList({"cat|Not Found", "dog|Found"});
  }

  void aChangeOfModeChecksTheTextAgain() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(QStringList, expected);
    Fixture t;
    showWindow(t);
    t.server.queue(Reply::ok(kPetsPage));
    QVERIFY(check(t, "localhost/page.html", "Cat DOG", from));
    QVERIFY(!rows(t).isEmpty());
    auto* mode = named<QComboBox>(t.page, "Combo1");
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key(key));
    QTRY_COMPARE(rows(t), expected);
    QVERIFY(waitUntil([&] { return !t.page->checksOutstanding(); }));
    QCOMPARE(t.server.requests().size(), 1);
    QVERIFY(named<QPushButton>(t.page, "Command2")->isEnabled());
    QCOMPARE(t.window->statusPanels->activity(), QString());
  }

  // A change while the page is still cleaned is not lost: the text is checked again.
  void aChangeOfModeWhileTheCheckRunsIsNotLost() {
    Fixture t;
    showWindow(t);
    HeldCleaning held;
    startHeldCheck(t, held, kPetsPage, "Cat DOG");
    named<QComboBox>(t.page, "Combo1")->setCurrentIndex(1);
    held.release();
    QTRY_COMPARE(rows(t), QStringList({"Not all keywords are found in this page|"}));
    QVERIFY(waitUntil([&] { return !t.page->checksOutstanding(); }));
    QCOMPARE(t.server.requests().size(), 1);
  }

  // Enter in the mode list starts the check as the Search button does; Enter in the URL box
  // moves on to the keywords.
  void enterInTheModeListStartsTheCheck() {
    Fixture t;
    showWindow(t);
    t.server.queue(Reply::ok(kPetsPage));
    auto* address = named<QLineEdit>(t.page, "Text4");
    address->setText("localhost/page.html");
    address->setFocus();
    QTest::keyClick(address, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(t.page, "Text5"));
    QCOMPARE(t.server.connections(), 0);
    named<QLineEdit>(t.page, "Text5")->setText("dog");
    auto* mode = named<QComboBox>(t.page, "Combo1");
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Return);
    QVERIFY(t.server.waitForRequests(1));
    QTRY_COMPARE(rows(t), QStringList({"dog|Found"}));
  }

};

NETSKIM_TEST_MAIN(PageCheckPageTest)
#include "page_check_page_test.moc"
