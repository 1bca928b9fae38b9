// Live search through the real window: View > Live Search... names a metasearch instance (a
// fake one on loopback), its Test says in words what the instance answers, OK stores it beside
// the other settings and turns live search on, and the search tabs are then answered from the
// instance by the program's own gateway, with the proxy switch off or on; off again, the next
// search goes to the site as before.
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTreeWidget>

#include <memory>

#include "app/live_search.h"
#include "app/live_search_dialog.h"
#include "ask_gateway.h"
#include "fake_instance.h"
#include "gateway/gateway_server.h"
#include "gateway/relay.h"
#include "list_actions.h"
#include "modal_dialog.h"
#include "named.h"
#include "tab_driver.h"
#include "search/downloads/download_search_page.h"
#include "search/files/file_search_page.h"
#include "search/images/image_search_page.h"
#include "search/page_check/page_check_page.h"
#include "search/page_slider.h"
#include "search/web/web_search_page.h"
#include "settings/program_directory.h"
#include "site-layouts/http_message.h"
#include "test_main.h"
#include "test_window.h"
#include "ui/status_panels.h"

using namespace netskim;
using namespace netskim::test;

namespace {

// A shown dialog has the keyboard, as it has for a user.
bool takesTheKeyboard(QDialog& dialog) {
  QApplication::setActiveWindow(&dialog);
  return QTest::qWaitForWindowActive(&dialog);
}

// The user's HTTP proxy: it passes requests for loopback addresses on to their server and
// answers any other itself (no test leaves the machine); it records every request line.
class UserProxy : public QObject {
 public:
  UserProxy() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
  }
  quint16 port() const { return server_.serverPort(); }
  // "GET http://host/path" of every request.
  QStringList lines;

 private:
  void serve(QTcpSocket* socket) {
    auto head = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
      if (head->contains("\r\n\r\n")) return;
      *head += socket->readAll();
      if (!head->contains("\r\n\r\n")) return;
      const QByteArray line = head->left(head->indexOf("\r\n"));
      lines << QString::fromLatin1(line.left(line.lastIndexOf(' ')));
      socket->disconnect(this);
      if (line.contains(" http://127.0.0.1:")) {
        gateway::RelayLimits limits;
        limits.reachable = gateway::AddressPolicy::loopback();
        gateway::relayPlainRequest(socket, *head, {}, limits, {});
        return;
      }
      socket->write(QByteArray::fromStdString(sites::httpResponse("<html>the site</html>")));
      socket->disconnectFromHost();
    });
  }
  QTcpServer server_;
};

// A proxy that refuses every request with 403 and `head`'s lines (its own Proxy-Status, say)
// and a page titled `title`; it records every request line.
class RefusingProxy : public QObject {
 public:
  RefusingProxy(QByteArray head, QByteArray title) : head_(std::move(head)), title_(title) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          const QByteArray request = socket->readAll();
          lines << QString::fromLatin1(request.left(request.indexOf(' ', 4)));
          const QByteArray body = "<html><head><title>" + title_ + "</title></head></html>";
          socket->write("HTTP/1.1 403 Forbidden\r\n" + head_ + "Content-Type: text/html\r\n"
                        "Content-Length: " + QByteArray::number(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body);
          socket->disconnectFromHost();
        });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  QStringList lines;

 private:
  QTcpServer server_;
  QByteArray head_;
  QByteArray title_;
};

QByteArray settingsBytes(const TestWindow& t) {
  QFile file(QString::fromStdString(settingsFilePath(t.directory.path().toStdString())));
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

void writeSettings(const TestWindow& t, const QByteArray& bytes) {
  QFile file(QString::fromStdString(settingsFilePath(t.directory.path().toStdString())));
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
}

// The fake instance's address on `port` with `padding` in its query, which the instance drops
// when it searches; its length does not depend on the port's digits.
QString paddedAddress(quint16 port, const QString& padding) {
  const QString start = QStringLiteral("http://127.0.0.1:%1/searx/?pad=").arg(port);
  return start.leftJustified(QStringLiteral("http://127.0.0.1:65535/searx/?pad=").size(),
                             QLatin1Char('x')) +
         padding;
}

// The window with the sites' own names, as the program asks its proxy (or gateway) for them,
// and a fake instance.
struct Live {
  Live() {
    t.endpoints = Endpoints{};
    t.restart();
  }

  // Opens View > Live Search..., types `address` and presses `key` (Return: OK) as a user
  // would; `inDialog` runs before the key, in the dialog.
  bool useDialog(const QString& address, Qt::Key key = Qt::Key_Return,
                 const std::function<void(LiveSearchDialog&)>& inDialog = {}) {
    return actOnDialog<LiveSearchDialog>(
        [&] { t.window->liveSearchAction->trigger(); },
        [&](LiveSearchDialog& d) {
          QVERIFY(takesTheKeyboard(d));
          QCOMPARE(QApplication::focusWidget(), d.addressBox);
          d.addressBox->selectAll();
          if (address.isEmpty()) {
            QTest::keyClick(d.addressBox, Qt::Key_Delete);
          } else if (QtPrivate::isAscii(address)) {
            QTest::keyClicks(d.addressBox, address);
          } else {
            // QTest types ASCII only: the rest goes in as a paste would.
            d.addressBox->insert(address);
          }
          if (inDialog) inDialog(d);
          if (d.isVisible()) QTest::keyClick(QApplication::focusWidget(), key);
        });
  }

  // What the dialog's Test says of `address`.
  QString testSays(const QString& address) {
    QString said;
    actOnDialog<LiveSearchDialog>([&] { t.window->liveSearchAction->trigger(); },
                                  [&](LiveSearchDialog& d) {
                                    QVERIFY(takesTheKeyboard(d));
                                    d.addressBox->setText(address);
                                    // Tab to Test, Space presses it.
                                    QTest::keyClick(d.addressBox, Qt::Key_Tab);
                                    QCOMPARE(QApplication::focusWidget(), d.testButton);
                                    QTest::keyClick(d.testButton, Qt::Key_Space);
                                    QVERIFY(waitUntil(
                                        [&] {
                                          return !d.testResult->text().isEmpty() &&
                                                 !d.testResult->text().startsWith("Asking");
                                        },
                                        10000));
                                    said = d.testResult->text();
                                    QCOMPARE(d.testResult->accessibleName(), said);
                                    QTest::keyClick(&d, Qt::Key_Escape);
                                  });
    return said;
  }

  void useProxy(quint16 port) {
    // As the Proxy dialog's OK leaves it.
    writeSettings(t, "[ProxySwitch]\r\nValue=on\r\n[ProxyHost]\r\nValue=127.0.0.1\r\n"
                     "[ProxyPort]\r\nValue=" +
                         QByteArray::number(port) + "\r\n");
    t.window->proxySettings().setEnabled(true);
  }

  // The status bar's panel that says which instance answered.
  QString answeredPanel() const {
    return named<QLabel>(t.window->statusPanels, "instancePanel")->text();
  }

  QString messages() const { return t.messages.titled().join(" / "); }

  FakeInstance instance;
  TestWindow t;
};

}  // namespace

class LiveSearchTest : public QObject {
  Q_OBJECT

 private slots:
  // The entry is in the View menu, unchecked while live search is off; the dialog names its
  // fields, and a keyboard reaches every control in order.
  void theDialogIsReachedByKeyboard() {
    Live live;
    QVERIFY(live.t.window->liveSearchAction->isCheckable());
    QVERIFY(!live.t.window->liveSearchAction->isChecked());
    QCOMPARE(live.t.window->liveSearchAction->text(), QStringLiteral("&Live Search..."));
    QVERIFY(actOnDialog<LiveSearchDialog>([&] { live.t.window->liveSearchAction->trigger(); },
                                          [&](LiveSearchDialog& d) {
      QVERIFY(takesTheKeyboard(d));
      QCOMPARE(d.windowTitle(), QStringLiteral("Netskim - Live Search"));
      QCOMPARE(d.addressLabel->buddy(), d.addressBox);
      QVERIFY(!d.addressBox->accessibleDescription().isEmpty());
      QList<QWidget*> order;
      for (int i = 0; i < 8; ++i) {
        order << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      QCOMPARE(order, QList<QWidget*>({d.addressBox, d.testButton, d.testResult, d.languageBox,
                                       d.timeRangeBox, d.safeSearchBox, d.okButton,
                                       d.cancelButton}));
      QCOMPARE(d.languageLabel->buddy(), d.languageBox);
      QCOMPARE(d.timeRangeLabel->buddy(), d.timeRangeBox);
      QCOMPARE(d.safeSearchLabel->buddy(), d.safeSearchBox);
      QTest::keyClick(&d, Qt::Key_Escape);
    }));
    QVERIFY(!live.t.window->liveSearchAction->isChecked());
    QVERIFY(live.t.window->liveSearch().gateway() == nullptr);
  }

  // The Test asks for one JSON search and says what it found, or why not.
  void theTestSaysWhatItFound() {
    Live live;
    live.instance.answer("general", 1, {200, FakeInstance::results("r", 1, 12, 0)});
    QCOMPARE(live.testSays(live.instance.url().toString()),
             QStringLiteral("12 results: the instance answers"));
    QCOMPARE(live.instance.searches, QStringList({"general 1 test"}));

    live.instance.answer("general", 1, {403, "<html>Forbidden</html>", "text/html"});
    QVERIFY2(live.testSays(live.instance.url().toString())
                 .startsWith("The instance refuses JSON searches (403 Forbidden)"),
             qPrintable(live.testSays(live.instance.url().toString())));

    live.instance.answer("general", 1, {200, "<html>a page</html>", "text/html"});
    QVERIFY(live.testSays(live.instance.url().toString())
                .startsWith("This is not a search instance's answer: not JSON"));

    const quint16 closedPort = closedLoopbackPort();
    QCOMPARE(live.testSays(QStringLiteral("127.0.0.1:%1").arg(closedPort)),
             QStringLiteral("The instance cannot be reached: Connection refused"));
    QVERIFY(live.testSays("ftp://searx.test/").startsWith("The address must be an http://"));
    // Testing stores nothing and turns nothing on.
    QVERIFY(!live.t.window->liveSearch().isOn());
    QVERIFY(settingsBytes(live.t).isEmpty());
  }

  // OK stores the address in its own section, every other line of the file as it was, and
  // turns live search on; the entry is checked; a restart finds it on again.
  void okStoresTheAddressAndKeepsTheRest() {
    Live live;
    const QByteArray before =
        "; the user's own note\r\n[ProxySwitch]\r\nValue=off\r\n[ProxyHost]\r\nValue=proxy.test"
        "\r\n[ProxyPort]\r\nValue=3128\r\n[Other]\r\nkey=kept as it is\r\n";
    writeSettings(live.t, before);
    const QString address = live.instance.url().toString();
    QVERIFY(live.useDialog(address));
    QVERIFY(live.t.window->liveSearchAction->isChecked());
    QVERIFY(live.t.window->liveSearch().isOn());
    const QByteArray after = settingsBytes(live.t);
    QCOMPARE(after, before + "[LiveSearch]\r\nValue=" + address.toLatin1() + "\r\n");

    live.t.restart();
    QVERIFY(live.t.window->liveSearchAction->isChecked());
    QCOMPARE(live.t.window->liveSearch().instance(), live.instance.url());

    // An address that is none is refused with a notice, the dialog stays, and nothing changes.
    QVERIFY(live.useDialog("ftp://searx.test/", Qt::Key_Return, [&](LiveSearchDialog& d) {
      QTest::keyClick(d.addressBox, Qt::Key_Return);
      QVERIFY(d.isVisible());
      QCOMPARE(live.t.messages.shown.size(), 1);
      QVERIFY(live.t.messages.shown.front().text.startsWith("The address must be an http://"));
      QTest::keyClick(d.addressBox, Qt::Key_Escape);
    }));
    QVERIFY(live.t.window->liveSearchAction->isChecked());
    QCOMPARE(settingsBytes(live.t), after);
    // Among several, the one that is none is named.
    live.t.messages.shown.clear();
    QVERIFY(live.useDialog(address + " searx.test, gopher://x/", Qt::Key_Return,
                           [&](LiveSearchDialog& d) {
      QTest::keyClick(d.addressBox, Qt::Key_Return);
      QVERIFY(d.isVisible());
      QTest::keyClick(d.addressBox, Qt::Key_Escape);
    }));
    QCOMPARE(live.t.messages.texts(),
             QStringList({"The address must be an http:// or https:// address of an instance, "
                          "such as http://127.0.0.1:8888/:\r\ngopher://x/"}));
    QCOMPARE(settingsBytes(live.t), after);

    // An empty address turns it off.
    QVERIFY(live.useDialog(QString()));
    QVERIFY(!live.t.window->liveSearchAction->isChecked());
    QVERIFY(!live.t.window->liveSearch().isOn());
    QCOMPARE(settingsBytes(live.t), before + "[LiveSearch]\r\nValue=\r\n");
  }

  // Every address up to the longest that live search keeps is stored whole: a new start finds
  // live search on with it, and the search tabs are answered from the instance. A longer one,
  // as stored (encoded), is refused with a notice and the dialog stays.
  void aLongAddressIsKeptWhole_data() {
    QTest::addColumn<QString>("padding");
    QTest::addColumn<bool>("kept");
    const auto padded = [](qsizetype length, char letter) {
      return QString(length - paddedAddress(65535, {}).size(), QLatin1Char(letter));
    };
    QTest::newRow("256") << padded(256, 'a') << true;
    QTest::newRow("1000") << padded(1000, 'b') << true;
    QTest::newRow("the longest") << padded(kLongestInstanceAddress, 'c') << true;
    QTest::newRow("one more") << padded(kLongestInstanceAddress + 1, 'd') << false;
    // 400 letters typed are 2,400 characters stored.
    QTest::newRow("longer encoded") << QString(400, QChar(0xe9)) << false;
  }
  void aLongAddressIsKeptWhole() {
    QFETCH(QString, padding);
    QFETCH(bool, kept);
    Live live;
    const QString address = paddedAddress(live.instance.port(), padding);
    QVERIFY(live.useDialog(address, Qt::Key_Return, [&](LiveSearchDialog& d) {
      if (kept) return;
      QTest::keyClick(d.addressBox, Qt::Key_Return);
      QVERIFY(d.isVisible());
      QCOMPARE(live.t.messages.texts(),
               QStringList({"The address is longer than the 2000 characters that live search "
                            "keeps."}));
      QTest::keyClick(d.addressBox, Qt::Key_Escape);
    }));
    QCOMPARE(live.t.window->liveSearch().isOn(), kept);
    if (!kept) {
      QCOMPARE(live.testSays(address),
               QStringLiteral("The address is longer than the 2000 characters that live search "
                              "keeps."));
      QVERIFY(!QFile::exists(
          QString::fromStdString(settingsFilePath(live.t.directory.path().toStdString()))));
      return;
    }
    QVERIFY2(live.t.messages.shown.isEmpty(), qPrintable(live.messages()));

    live.t.restart();
    QVERIFY2(live.t.messages.shown.isEmpty(), qPrintable(live.messages()));
    QVERIFY(live.t.window->liveSearchAction->isChecked());
    QCOMPARE(live.t.window->liveSearch().instance().toString(), address);
    live.instance.answer("general", 1, {200, FakeInstance::results("long", 1, 2, 0)});
    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, "live"));
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItemCount(), 2);
    QCOMPARE(live.instance.searches, QStringList({"general 1 live", "general 2 live"}));
  }

  // A stored setting that cannot be used is told at start-up, naming the file, the address
  // and what is wrong, and live search stays off; none stored, or an empty one, is off
  // without a word.
  void anUnusableStoredSettingIsTold_data() {
    QTest::addColumn<QByteArray>("stored");  // the settings file; "/" makes it a directory
    QTest::addColumn<QString>("told");       // after the file's path; empty: nothing told
    const QByteArray start = "http://searx.test/?pad=";
    const QByteArray tooLong = start + QByteArray(kLongestInstanceAddress, 'x');
    const QString off = QStringLiteral("\r\nLive search is off: searches go to the sites.");
    QTest::newRow("too long")
        << QByteArray("[LiveSearch]\r\nValue=" + tooLong + "\r\n")
        << " is longer than the 2000 characters that live search keeps:\r\n" +
               QString::fromLatin1(tooLong.left(120)) + "..." + off;
    QTest::newRow("no http address")
        << QByteArray("[LiveSearch]\r\nValue=ftp://searx.test/\r\n")
        << " is no http:// or https:// address of an instance:\r\nftp://searx.test/" + off;
    QTest::newRow("no host") << QByteArray("[LiveSearch]\r\nValue=http:///searx/\r\n")
                             << " is no http:// or https:// address of an instance:\r\n"
                                "http:///searx/" +
                                    off;
    QTest::newRow("unreadable") << QByteArray("/") << ":\r\nIs a directory" + off;
    QTest::newRow("none") << QByteArray("[ProxySwitch]\r\nValue=off\r\n") << QString();
    QTest::newRow("off") << QByteArray("[LiveSearch]\r\nValue=\r\n") << QString();
  }
  void anUnusableStoredSettingIsTold() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, told);
    Live live;
    const QString file =
        QString::fromStdString(settingsFilePath(live.t.directory.path().toStdString()));
    if (stored == "/") {
      QVERIFY(QDir().mkpath(file));
    } else {
      writeSettings(live.t, stored);
    }
    live.t.restart();
    if (told.isEmpty()) {
      QVERIFY2(live.t.messages.shown.isEmpty(), qPrintable(live.messages()));
    } else {
      QCOMPARE(live.t.messages.shown.size(), 1);
      const ShownMessage& shown = live.t.messages.shown.front();
      QCOMPARE(shown.icon, MessageIcon::Exclamation);
      QCOMPARE(shown.title, QStringLiteral("Netskim"));
      const QString about = stored == "/" ? QStringLiteral("The live search setting could not "
                                                           "be read from ")
                                          : QStringLiteral("The live search address in ");
      QCOMPARE(shown.text, about + file + told);
    }
    QVERIFY(!live.t.window->liveSearch().isOn());
    QVERIFY(!live.t.window->liveSearchAction->isChecked());
    QVERIFY(live.t.window->liveSearch().gateway() == nullptr);
  }

  // With live search on, the four search tabs are answered from the instance and the gallery's
  // pictures come through the gateway, whatever the proxy switch says; with the switch on,
  // the gateway's own requests go through the user's proxy, and so does the page check.
  void theSearchTabsAreAnsweredFromTheInstance_data() {
    QTest::addColumn<bool>("proxyOn");
    QTest::newRow("proxy off") << false;
    QTest::newRow("proxy on") << true;
  }
  void theSearchTabsAreAnsweredFromTheInstance() {
    QFETCH(bool, proxyOn);
    Live live;
    UserProxy proxy;
    if (proxyOn) live.useProxy(proxy.port());
    live.instance.answer("general", 1, {200, FakeInstance::results("web", 1, 3, 0)});
    live.instance.answer("it", 1, {200, FakeInstance::results("tool", 1, 2, 0)});
    live.instance.answer("files", 1, {200, FakeInstance::results("file", 1, 4, 0)});
    // The second picture stands on another loopback server, which the gateway does not reach.
    const auto pictures = [&](QJsonObject& result, int i) {
      result["thumbnail_src"] =
          i == 1 ? live.instance.pictureAddress("thumb1")
                 : QStringLiteral("http://localhost:%1/p.png").arg(live.t.server.port());
    };
    live.instance.answer("images", 1,
                         {200, FakeInstance::results("pic", 1, 2, 0, pictures)});
    QVERIFY(live.useDialog(live.instance.url().toString()));
    gateway::GatewayServer* gateway = live.t.window->liveSearch().gateway();
    QVERIFY(gateway != nullptr);

    live.t.showImageTab();
    QVERIFY(searchEveryKeywordTab(live.t, "live"));
    // Each tab's first page of the instance, and its second, which ended the results.
    QCOMPARE(live.instance.searches,
             QStringList({"general 1 live", "general 2 live", "images 1 live", "images 2 live",
                          "it 1 live", "it 2 live", "files 1 live", "files 2 live"}));
    QCOMPARE(resultsShown(live.t), QList<int>({3, 2, 2, 4}));

    ImageSearchPage& images = live.t.page<ImageSearchPage>();
    const ProxyRoute viaGateway{
        .switchText = "on",
        .host = "127.0.0.1",
        .port = gateway->port(),
        .answersFor = "The search instance " + live.instance.url().toString().toStdString()};
    QVERIFY(live.t.viewer()->routes.back() == viaGateway);
    // The viewer asks the gateway for a thumbnail as it does.
    QVERIFY(askGateway(gateway->port(),
                       QByteArray::fromStdString(images.thumbnails().front().thumbnailAddress))
                .startsWith("HTTP/1.1 200"));
    const QByteArray refused = askGateway(
        gateway->port(), QByteArray::fromStdString(images.thumbnails().back().thumbnailAddress));
    QVERIFY2(refused.startsWith("HTTP/1.1 502") &&
                 refused.contains("error=destination_ip_prohibited"),
             refused.constData());
    QCOMPARE(live.t.server.connections(), 0);
    // Nothing but the search sites: no request is passed on, no tunnel opened.
    for (const QByteArray& other :
         {QByteArray("GET http://127.0.0.1:") + QByteArray::number(live.t.server.port()) +
              "/page.html HTTP/1.1\r\n\r\n",
          QByteArray("CONNECT 127.0.0.1:443 HTTP/1.1\r\n\r\n")}) {
      QTcpSocket asker;
      asker.connectToHost(QHostAddress::LocalHost, gateway->port());
      asker.write(other);
      QVERIFY(waitUntil([&] { return asker.state() == QAbstractSocket::UnconnectedState; }));
      QVERIFY(asker.readAll().startsWith("HTTP/1.1 403 Forbidden\r\nProxy-Status: "));
    }
    QCOMPARE(live.t.server.connections(), 0);

    // A download row is resolved through the gateway too.
    DownloadSearchPage& downloads = live.t.page<DownloadSearchPage>();
    doubleClickRow(named<QTreeWidget>(&downloads, "ListView3"), 1);
    QVERIFY(waitUntil([&] { return !live.t.urls.opened.isEmpty(); }, 10000));
    QCOMPARE(live.t.urls.opened, QStringList({"http://tool.test/2"}));

    // The page check goes as the proxy settings say.
    live.t.server.defaultReply = Reply::ok("<html>plain cats</html>");
    PageCheckPage& pageCheck = live.t.page<PageCheckPage>();
    QVERIFY(check(pageCheck, QStringLiteral("127.0.0.1:%1/page.html").arg(live.t.server.port()),
                  "cats"));
    QCOMPARE(rowText(named<QTreeWidget>(&pageCheck, "ListView2"), 0),
             QStringLiteral("cats | Found"));
    QVERIFY2(live.t.messages.shown.isEmpty(), qPrintable(live.messages()));

    const QString instance = QStringLiteral("GET http://127.0.0.1:%1/").arg(live.instance.port());
    const QString page =
        QStringLiteral("GET http://127.0.0.1:%1/page.html").arg(live.t.server.port());
    if (proxyOn) {
      // The instance and its pictures were asked through the user's proxy, the page check's
      // page too; the tabs' own requests went to the gateway, not to the proxy.
      QCOMPARE(proxy.lines.filter(instance + "searx/search").size(), 8);
      QCOMPARE(proxy.lines.filter(instance + "pictures/").size(), 1);
      QCOMPARE(proxy.lines.filter(page).size(), 1);
      QCOMPARE(proxy.lines.size(), 10);
    } else {
      QVERIFY(proxy.lines.isEmpty());
    }
  }

  // Turned off, the next search goes to the site as before; a search under way when live
  // search is turned off finishes on the gateway it started with.
  void turnedOffTheNextSearchGoesToTheSite() {
    Live live;
    UserProxy proxy;
    live.useProxy(proxy.port());
    live.instance.answer("general", 1, {200, FakeInstance::results("web", 1, 3, 0)});
    QVERIFY(live.useDialog(live.instance.url().toString()));
    WebSearchPage& web = live.t.page<WebSearchPage>();
    named<QLineEdit>(&web, "Text1")->setText("live");
    web.searchButton()->click();
    // Off at once: the search started goes on through the gateway.
    QVERIFY(!live.t.window->liveSearch().setInstance(QUrl()));
    QVERIFY(waitUntil(
        [&] { return named<QTreeWidget>(&web, "ListView1")->topLevelItemCount() == 3; }, 10000));
    QVERIFY(waitUntil([&] { return web.exchange().stateCode() == 0; }));
    QVERIFY(proxy.lines.filter("GET http://www.google.com/").isEmpty());

    QVERIFY(search(web, "site"));
    QCOMPARE(proxy.lines.filter("GET http://www.google.com/search?").size(), 1);
    QCOMPARE(live.instance.searches, QStringList({"general 1 live", "general 2 live"}));
  }

  // Each option chosen in the dialog goes with every search to the instance, and is stored in
  // the live search's section as a key of its own, every other line kept; one left at its
  // default is not sent, and a new start reads each back.
  void theOptionsReachTheInstance_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("timeRange");   // the box's index: any, day, week, month, year
    QTest::addColumn<int>("safeSearch");  // default, off, moderate, strict
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("defaults") << QString() << 0 << 0 << QString() << QByteArray();
    QTest::newRow("language") << "de" << 0 << 0 << "&language=de"
                              << QByteArray("Language=de\r\nTimeRange=\r\nSafeSearch=\r\n");
    QTest::newRow("time range") << QString() << 2 << 0 << "&time_range=week"
                                << QByteArray("Language=\r\nTimeRange=week\r\nSafeSearch=\r\n");
    QTest::newRow("safe search off")
        << QString() << 0 << 1 << "&safesearch=0"
        << QByteArray("Language=\r\nTimeRange=\r\nSafeSearch=off\r\n");
    QTest::newRow("all") << "en-US" << 4 << 3 << "&language=en-US&time_range=year&safesearch=2"
                         << QByteArray("Language=en-US\r\nTimeRange=year\r\nSafeSearch=strict\r\n");
  }
  void theOptionsReachTheInstance() {
    QFETCH(QString, language);
    QFETCH(int, timeRange);
    QFETCH(int, safeSearch);
    QFETCH(QString, sent);
    QFETCH(QByteArray, stored);
    Live live;
    const QByteArray before = "[ProxyHost]\r\nValue=proxy.test\r\n";
    writeSettings(live.t, before);
    live.instance.answer("general", 1, {200, FakeInstance::results("r", 1, 2, 0)});
    QVERIFY(live.useDialog(live.instance.url().toString(), Qt::Key_Return,
                           [&](LiveSearchDialog& d) {
                             d.languageBox->setText(language);
                             d.timeRangeBox->setCurrentIndex(timeRange);
                             d.safeSearchBox->setCurrentIndex(safeSearch);
                           }));
    QVERIFY2(live.t.messages.shown.isEmpty(), qPrintable(live.messages()));
    QCOMPARE(settingsBytes(live.t),
             before + "[LiveSearch]\r\n" + stored + "Value=" +
                 live.instance.url().toString().toLatin1() + "\r\n");

    live.t.restart();
    QVERIFY2(live.t.messages.shown.isEmpty(), qPrintable(live.messages()));
    WebSearchPage& web = live.t.page<WebSearchPage>();
    named<QLineEdit>(&web, "Text1")->setText("live");
    QVERIFY(search(web));
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItemCount(), 2);
    QCOMPARE(live.instance.searchTargets,
             QStringList({"/searx/search?q=live&format=json&pageno=1&categories=general" + sent,
                          "/searx/search?q=live&format=json&pageno=2&categories=general" +
                              sent}));
    // The dialog opens with them as stored.
    QVERIFY(actOnDialog<LiveSearchDialog>([&] { live.t.window->liveSearchAction->trigger(); },
                                          [&](LiveSearchDialog& d) {
      QCOMPARE(d.languageBox->text(), language);
      QCOMPARE(d.timeRangeBox->currentIndex(), timeRange);
      QCOMPARE(d.safeSearchBox->currentIndex(), safeSearch);
      d.reject();
    }));
  }

  // A stored option that cannot be read back is told at start-up, and its default used; a
  // language that is no code is refused in the dialog.
  void anUnreadableOptionIsToldAndItsDefaultUsed() {
    Live live;
    writeSettings(live.t, "[LiveSearch]\r\nLanguage=de\r\nTimeRange=fortnight\r\nSafeSearch=5\r\n"
                          "Value=" + live.instance.url().toString().toLatin1() + "\r\n");
    live.t.restart();
    const QString file =
        QString::fromStdString(settingsFilePath(live.t.directory.path().toStdString()));
    QCOMPARE(live.t.messages.texts(),
             QStringList({"The live search time range (any time is used) in " + file +
                          " cannot be read back: \"fortnight\"\r\nThe live search safe search "
                          "(the instance's default is used) in " + file +
                          " cannot be read back: \"5\""}));
    QVERIFY(live.t.window->liveSearch().isOn());
    WebSearchPage& web = live.t.page<WebSearchPage>();
    named<QLineEdit>(&web, "Text1")->setText("x");
    QVERIFY(search(web));
    QCOMPARE(live.instance.searchTargets.front(),
             QStringLiteral("/searx/search?q=x&format=json&pageno=1&categories=general"
                            "&language=de"));

    live.t.messages.shown.clear();
    QVERIFY(live.useDialog(live.instance.url().toString(), Qt::Key_Return,
                           [&](LiveSearchDialog& d) {
                             d.languageBox->setText("german!");
                             QTest::keyClick(d.addressBox, Qt::Key_Return);
                             QVERIFY(d.isVisible());
                             QTest::keyClick(d.addressBox, Qt::Key_Escape);
                           }));
    QCOMPARE(live.t.messages.texts(),
             QStringList({"The language must be a code such as de or en-US, or empty for the "
                          "instance's default."}));
  }

  // Three instances in order, the first stopped and the second rate-limited: the third
  // answers, and the status bar says so. Both are passed over for five minutes; then the
  // first is asked again, and once it answers the status bar no longer names another.
  void aSearchGoesToTheFirstInstanceThatAnswers() {
    Live live;
    FakeInstance limited;
    FakeInstance third;
    live.instance.stop();
    limited.answer("general", 1, {429, "Too Many Requests", "text/plain"});
    third.answer("general", 1, {200, FakeInstance::results("third", 1, 3, 0)});
    const QString addresses = live.instance.url().toString() + " " + limited.url().toString() +
                              " " + third.url().toString();
    QVERIFY(live.useDialog(addresses));
    QCOMPARE(live.t.window->liveSearch().instances().size(), std::size_t(3));
    long long now = 5'000'000;
    live.t.window->liveSearch().setClock([&now] { return now; });
    WebSearchPage& web = live.t.page<WebSearchPage>();
    named<QLineEdit>(&web, "Text1")->setText("live");
    QVERIFY(search(web));
    QVERIFY2(live.t.messages.shown.isEmpty(), qPrintable(live.messages()));
    QCOMPARE(rowText(named<QTreeWidget>(&web, "ListView1"), 0).left(16),
             QStringLiteral("http://third.tes"));
    QCOMPARE(live.answeredPanel(),
             "The search instance " + third.url().toString() + " answered; " +
                 live.instance.url().toString() + " and " + limited.url().toString() +
                 " did not.");
    QCOMPARE(limited.searches.size(), 1);

    // Four minutes on, both are still passed over.
    now += 4 * 60'000;
    named<QLineEdit>(&web, "Text1")->setText("again");
    QVERIFY(search(web));
    QCOMPARE(limited.searches.size(), 1);
    QCOMPARE(third.searches.filter("again").size(), 2);

    // Five minutes after they failed, the first is asked again, and it answers.
    now += 60'000;
    QVERIFY(live.instance.start());
    live.instance.answer("general", 1, {200, FakeInstance::results("first", 1, 3, 0)});
    named<QLineEdit>(&web, "Text1")->setText("later");
    QVERIFY(search(web));
    QCOMPARE(live.instance.searches.filter("later").size(), 2);
    QCOMPARE(rowText(named<QTreeWidget>(&web, "ListView1"), 0).left(16),
             QStringLiteral("http://first.tes"));
    QCOMPARE(live.answeredPanel(), QString());
  }

  // When every instance fails, the error box names each with its reason.
  void everyInstanceFailingIsToldByName() {
    Live live;
    FakeInstance limited;
    live.instance.answer("general", 1, {503, "Down", "text/plain"});
    limited.answer("general", 1, {429, "Too Many Requests", "text/plain"});
    QVERIFY(live.useDialog(live.instance.url().toString() + ", " + limited.url().toString()));
    WebSearchPage& web = live.t.page<WebSearchPage>();
    named<QLineEdit>(&web, "Text1")->setText("x");
    QVERIFY(search(web));
    QCOMPARE(live.t.messages.shown.size(), 1);
    QVERIFY2(live.t.messages.shown.front().text.endsWith(
                 "\nThe search instances: No search instance answered. " +
                 live.instance.url().toString() +
                 ": The search instance answered with status 503. " + limited.url().toString() +
                 ": The search instance answered with status 429: it limits how often it is "
                 "asked."),
             qPrintable(live.messages()));
  }

  // Test asks each address in turn and says which answer.
  void theTestSaysWhichInstancesAnswer() {
    Live live;
    FakeInstance off;
    live.instance.answer("general", 1, {200, FakeInstance::results("r", 1, 2, 0)});
    off.answer("general", 1, {403, "<html>Forbidden</html>", "text/html"});
    const quint16 closedPort = closedLoopbackPort();
    const QString stopped = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort);
    QCOMPARE(live.testSays(stopped + " " + live.instance.url().toString() + " " +
                           off.url().toString()),
             stopped + ": The instance cannot be reached: Connection refused\n" +
                 live.instance.url().toString() + ": 2 results: the instance answers\n" +
                 off.url().toString() +
                 ": The instance refuses JSON searches (403 Forbidden): its JSON output is "
                 "turned off (search: formats: [html, json] in its settings.yml turns it on)");
  }

  // Through the user's proxy, Test names who refused: the proxy, in its own words (its
  // Proxy-Status, or its page's title when it refuses the instance's front page too), or the
  // instance behind a proxy that passes the request on.
  void theTestTellsTheProxysRefusalFromTheInstances() {
    Live live;
    RefusingProxy saying("Proxy-Status: corporate-proxy; error=http_request_denied; "
                         "details=\"Searching is not allowed here\"\r\n",
                         "Access denied");
    live.useProxy(saying.port());
    const QString proxyName = QStringLiteral("127.0.0.1:%1").arg(saying.port());
    QCOMPARE(live.testSays(live.instance.url().toString()),
             "The proxy " + proxyName +
                 " refused the request (403 Forbidden), not the instance: Searching is not "
                 "allowed here");

    RefusingProxy plain("", "ERROR: Access Denied");
    live.useProxy(plain.port());
    QCOMPARE(live.testSays(live.instance.url().toString()),
             QStringLiteral("The proxy 127.0.0.1:%1 refused the request (403 Forbidden), not "
                            "the instance: ERROR: Access Denied")
                 .arg(plain.port()));
    // It was asked for the search and for the instance's front page.
    QCOMPARE(plain.lines.size(), 2);
    QVERIFY(plain.lines.back().endsWith("/searx/"));

    UserProxy passing;
    live.useProxy(passing.port());
    live.instance.answer("general", 1, {403, "<html>Forbidden</html>", "text/html"});
    QVERIFY(live.testSays(live.instance.url().toString())
                .startsWith("The instance refuses JSON searches (403 Forbidden)"));
    QVERIFY(live.instance.searches.size() == 1);
  }

  // Against an instance of 290 results, ten a page, which estimates them: the slider offers
  // only the pages the gateway can give, End on it keeps finding rows, and the count grows
  // to the instance's as the pages are read, to the last page.
  void theSliderOffersOnlyPagesThatCome() {
    Live live;
    for (int page = 1; page <= 29; ++page) {
      live.instance.answer("general", page,
                           {200, FakeInstance::results("r", page * 10 - 9, 10, 290)});
    }
    QVERIFY(live.useDialog(live.instance.url().toString()));
    WebSearchPage& web = live.t.page<WebSearchPage>();
    auto* slider = named<QSlider>(&web, "Slider1");
    auto* list = named<QTreeWidget>(&web, "ListView1");
    named<QLineEdit>(&web, "Text1")->setText("many");
    QVERIFY(search(web));
    // 30 results read and five pages of ten more: two pages of 30.
    QCOMPARE(named<QLabel>(&web, "Label3")->text(), QStringLiteral("60"));
    QCOMPARE(slider->maximum(), 2);
    for (int moves = 0; moves < 12 && slider->value() < 10; ++moves) {
      slider->setFocus();
      QTest::keyClick(slider, Qt::Key_End);
      QVERIFY(waitUntil([&] {
        return web.searchButton()->isEnabled() && web.exchange().stateCode() == 0 &&
               list->topLevelItemCount() > 0;
      }, 20000));
      QVERIFY2(live.t.messages.shown.isEmpty(), qPrintable(live.messages()));
      QCOMPARE(rowText(list, 0).left(16),
               QStringLiteral("http://r.test/%1").arg((slider->value() - 1) * 30 + 1).left(16));
    }
    QCOMPARE(slider->value(), 10);
    QCOMPARE(slider->maximum(), 10);
    QCOMPARE(list->topLevelItemCount(), 20);
    QCOMPARE(named<QLabel>(&web, "Label3")->text(), QStringLiteral("290"));
  }

  // Against an instance of 290 results, 25 a page, that estimates 1,332: on page 9 the count
  // lets End reach page 13, and the user presses End again while page 10 is read, before its
  // count says where the results end. The error box says so; the rows of page 9, the count
  // and the slider stay as they were.
  void aPagePastTheLastKeepsTheLastPageShown() {
    Live live;
    for (int page = 1; page <= 12; ++page) {
      live.instance.answer("general", page,
                           {200, FakeInstance::results("r", page * 25 - 24,
                                                       std::min(25, 315 - page * 25), 1332)});
    }
    QVERIFY(live.useDialog(live.instance.url().toString()));
    WebSearchPage& web = live.t.page<WebSearchPage>();
    auto* slider = named<QSlider>(&web, "Slider1");
    auto* list = named<QTreeWidget>(&web, "ListView1");
    auto* count = named<QLabel>(&web, "Label3");
    const auto pressEnd = [&] {
      slider->setFocus();
      QTest::keyClick(slider, Qt::Key_End);
    };
    QVERIFY(search(web, "many"));
    for (int moves = 0; moves < 5 && slider->value() < 9; ++moves) {
      pressEnd();
      QVERIFY(waitUntil([&] { return atRest(web); }, 20000));
    }
    QCOMPARE(slider->value(), 9);
    QCOMPARE(count->text(), QStringLiteral("390"));
    const QStringList rows = columnTexts(list, 0);
    const PagingWindow window = pagingWindow(slider);
    live.instance.searched = [&](const QString& search) {
      if (search == "general 12 many") pressEnd();
    };
    pressEnd();
    QVERIFY(waitUntil([&] { return !live.t.messages.shown.isEmpty() && atRest(web); }, 20000));
    QCOMPARE(live.t.messages.shown.size(), 1);
    QVERIFY2(live.t.messages.shown.front().text.endsWith(
                 "The search instance has no more results: they end at result 290."),
             qPrintable(live.messages()));
    QCOMPARE(rows.size(), 30);
    QCOMPARE(rows.front(), QStringLiteral("http://r.test/241"));
    QCOMPARE(columnTexts(list, 0), rows);
    QCOMPARE(count->text(), QStringLiteral("390"));
    QCOMPARE(pagingWindow(slider), window);
  }

  // An instance that cannot be reached: the tab shows the error box naming the instance with
  // the reason (no proxy of the user's is in between), and searches again afterwards.
  void anUnreachableInstanceGivesTheErrorBox() {
    Live live;
    const quint16 closedPort = closedLoopbackPort();
    QVERIFY(live.useDialog(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
    WebSearchPage& web = live.t.page<WebSearchPage>();
    QVERIFY(search(web, "x"));
    QCOMPARE(live.t.messages.shown.size(), 1);
    QVERIFY2(live.t.messages.shown.front().text.endsWith(
                 QStringLiteral("\nThe search instance http://127.0.0.1:%1/: The search "
                                "instance could not be asked: Connection refused.")
                     .arg(closedPort)),
             qPrintable(live.messages()));

    live.instance.answer("general", 1, {200, FakeInstance::results("back", 1, 2, 0)});
    QVERIFY(live.useDialog(live.instance.url().toString()));
    QVERIFY(search(web));
    QCOMPARE(named<QTreeWidget>(&web, "ListView1")->topLevelItemCount(), 2);
  }
};

NETSKIM_TEST_MAIN(LiveSearchTest)
#include "live_search_test.moc"
