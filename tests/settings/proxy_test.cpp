// The proxy settings: loading at start-up, the Proxy dialog and the settings file it writes,
// and where the next exchange goes afterwards.
#include "app/main_window.h"
#include "modal_dialog.h"
#include "search/search_page.h"
#include "settings/cini.h"
#include "settings/proxy_dialog.h"
#include "test_main.h"
#include "test_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

using namespace netskim;
using namespace netskim::test;

namespace {

QString settingsFile(const TestWindow& t) { return t.directory.path() + "/Netskim.ini"; }

// The settings file as the program would find it, written line by line.
void writeSettings(const TestWindow& t, const QByteArray& text) {
  QFile file(settingsFile(t));
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

QByteArray settingsBytes(const TestWindow& t) {
  QFile file(settingsFile(t));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray storedProxy(const QByteArray& switchValue, const QByteArray& host,
                       const QByteArray& port) {
  return "[ProxySwitch]\nValue=" + switchValue + "\n[ProxyHost]\nValue=" + host +
         "\n[ProxyPort]\nValue=" + port + "\n";
}

// The entries of one section, "key=value" each, in file order; none when it is missing.
QStringList sectionEntries(const TestWindow& t, const char* section) {
  CIni ini;
  ini.setFileName(settingsFile(t).toStdString());
  std::vector<std::string> keys, values;
  QStringList entries;
  if (!ini.ReadSection(section, keys, values)) return entries;
  for (size_t i = 0; i < keys.size(); ++i)
    entries << QString::fromStdString(keys[i] + "=" + values[i]);
  return entries;
}

// The three stored values, each the single entry "Value" of its section.
void expectStored(const TestWindow& t, const QString& switchValue, const QString& host,
                  const QString& port) {
  QCOMPARE(sectionEntries(t, "ProxySwitch"), QStringList{"Value=" + switchValue});
  QCOMPARE(sectionEntries(t, "ProxyHost"), QStringList{"Value=" + host});
  QCOMPARE(sectionEntries(t, "ProxyPort"), QStringList{"Value=" + port});
}

// Runs one exchange of the web tab and returns the request the loopback server saw.
QByteArray nextRequest(TestWindow& t, const std::string& siteHost) {
  SearchPage* page = t.window->pages().front();
  const int before = t.server.requests().size();
  page->searchButton()->setEnabled(false);
  page->statusTimer().start();
  page->startExchange(siteHost);
  if (!t.server.waitForRequests(before + 1)) return QByteArray();
  if (!waitUntil([&] { return page->exchange().stateCode() == 0; })) return QByteArray();
  return t.server.requests().value(before);
}

// Direct: the site's host on the direct port (the loopback server), in the relative form.
bool goesDirect(TestWindow& t) {
  return nextRequest(t, "localhost").startsWith("GET /search?");
}

// Through the proxy: a host no one could reach directly, named in the absolute form.
bool goesThroughTheProxy(TestWindow& t) {
  return nextRequest(t, "www.site.test").startsWith("GET http://www.site.test/search?");
}

bool actOnProxyDialog(TestWindow& t, const std::function<void(ProxyDialog&)>& act) {
  return actOnDialog<ProxyDialog>([&] { t.window->proxyAction->trigger(); }, act);
}

void type(QLineEdit* box, const QString& text) {
  box->clear();
  QTest::keyClicks(box, text);
}

QString serverPort(const TestWindow& t) { return QString::number(t.server.port()); }

}  // namespace

class ProxyTest : public QObject {
  Q_OBJECT

 private slots:
  void theDialogIsTheOwnedModalOptionsDialog() {
    TestWindow t;
    // The toolbar's "Configure Proxy" (button 2) opens it as the menu entry does.
    QVERIFY(actOnDialog<ProxyDialog>(
        [&] { t.window->toolbar->actions()[1]->trigger(); }, [&](ProxyDialog& d) {
          QCOMPARE(d.windowTitle(), QStringLiteral("Netskim - Options"));
          QCOMPARE(d.objectName(), QStringLiteral("Proxy"));
          QVERIFY(d.isModal());
          QCOMPARE(d.parentWidget(), t.window.get());
          QCOMPARE(d.Check1->text(), QStringLiteral("Enable Proxy"));
          QCOMPARE(d.Label1->text(), QStringLiteral("Proxy Host:"));
          QCOMPARE(d.Label2->text(), QStringLiteral("Proxy Port:"));
          QCOMPARE(d.Label1->buddy(), d.Text1);
          QCOMPARE(d.Label2->buddy(), d.Text2);
          QCOMPARE(d.Command1->text(), QStringLiteral("&OK"));
          QCOMPARE(d.Command2->text(), QStringLiteral("&Cancel"));
          QVERIFY(d.Command1->isDefault());
          QVERIFY(d.Frame1->isAncestorOf(d.Text2));
          QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
          // Esc cancels.
          QTest::keyClick(&d, Qt::Key_Escape);
          QVERIFY(!d.isVisible());
        }));
    QVERIFY(!QFile::exists(settingsFile(t)));
  }

  void firstStartHasNoSettingsFileAndGoesDirect() {
    TestWindow t;
    QVERIFY(!QFile::exists(settingsFile(t)));
    QCOMPARE(t.window->proxySettings().ProxySwitch.text(), std::string("off"));
    QCOMPARE(t.window->proxySettings().host, std::string());
    QCOMPARE(t.window->proxySettings().port, uint16_t{0});
    QVERIFY(goesDirect(t));

    const auto told = t.messages.shown.size();
    QVERIFY(actOnProxyDialog(t, [](ProxyDialog& d) {
      QVERIFY(!d.Check1->isChecked());
      QCOMPARE(d.Text1->text(), QString());
      QCOMPARE(d.Text2->text(), QString());
      QVERIFY(!d.Text1->isEnabled());
      QVERIFY(!d.Text2->isEnabled());
      QTest::mouseClick(d.Command1, Qt::LeftButton);
    }));
    // The first OK makes the file, unticked: "off" with empty host and port.
    expectStored(t, "off", "", "");
    QCOMPARE(t.window->proxySettings().ProxySwitch.text(), std::string("off"));
    QCOMPARE(t.messages.shown.size(), told);
    QVERIFY(goesDirect(t));
  }

  void tickingAndOkStoresTheProxyAndTheNextExchangeUsesIt() {
    TestWindow t;
    // The image tab has been shown, so its viewer is there to be told.
    t.showImageTab();
    QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
      QTest::mouseClick(d.Check1, Qt::LeftButton);
      QVERIFY(d.Check1->isChecked());
      QVERIFY(d.Text1->isEnabled());
      QVERIFY(d.Text2->isEnabled());
      type(d.Text1, "127.0.0.1");
      // The loopback server's port is usually above 32767, which the port must hold.
      type(d.Text2, serverPort(t));
      QTest::keyClick(d.Text2, Qt::Key_Return);
    }));
    expectStored(t, "on", "127.0.0.1", serverPort(t));
    QCOMPARE(t.window->proxySettings().ProxySwitch.text(), std::string("on"));
    QCOMPARE(t.window->proxySettings().host, std::string("127.0.0.1"));
    QCOMPARE(t.window->proxySettings().port, t.server.port());
    QVERIFY(goesThroughTheProxy(t));
    // The image viewer goes the same way from now on.
    QVERIFY(t.viewer()->routes.back() == (ProxyRoute{"on", "127.0.0.1", t.server.port()}));
  }

  void aViewerMadeLaterIsToldTheLastRouteOnly() {
    TestWindow t;
    for (const QString& port : {QStringLiteral("1111"), serverPort(t)}) {
      QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
        d.Check1->setChecked(true);
        type(d.Text1, "127.0.0.1");
        type(d.Text2, port);
        QTest::mouseClick(d.Command1, Qt::LeftButton);
      }));
    }
    QCOMPARE(t.viewersMade, 0);
    t.showImageTab();
    QCOMPARE(t.viewer()->routes.size(), size_t(1));
    QVERIFY(t.viewer()->routes.front() == (ProxyRoute{"on", "127.0.0.1", t.server.port()}));
  }

  void okWhileOnReloadsTheNewHostAndPort() {
    TestWindow t;
    writeSettings(t, storedProxy("on", "127.0.0.1", "1111"));
    t.restart();
    QCOMPARE(t.window->proxySettings().port, uint16_t{1111});
    QVERIFY(actOnProxyDialog(t, [](ProxyDialog& d) {
      QVERIFY(d.Check1->isChecked());
      QCOMPARE(d.Text1->text(), QStringLiteral("127.0.0.1"));
      QCOMPARE(d.Text2->text(), QStringLiteral("1111"));
      type(d.Text1, "proxy.test");
      type(d.Text2, "8080abc");
      QTest::mouseClick(d.Command1, Qt::LeftButton);
    }));
    // Stored as typed, used as the number its digits give.
    expectStored(t, "on", "proxy.test", "8080abc");
    QCOMPARE(t.window->proxySettings().host, std::string("proxy.test"));
    QCOMPARE(t.window->proxySettings().port, uint16_t{8080});
  }

  void aTickedDialogNeedsBothFields_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::newRow("empty port") << "127.0.0.1" << "";
    QTest::newRow("empty host") << "" << "8080";
    QTest::newRow("both empty") << "" << "";
  }

  void aTickedDialogNeedsBothFields() {
    QFETCH(QString, host);
    QFETCH(QString, port);
    TestWindow t;
    const QByteArray before = storedProxy("off", "", "");
    writeSettings(t, before);
    t.restart();
    QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
      d.Check1->setChecked(true);
      type(d.Text1, host);
      type(d.Text2, port);
      QTest::mouseClick(d.Command1, Qt::LeftButton);
      QCOMPARE(t.messages.shown.size(), 1);
      QCOMPARE(t.messages.shown[0].icon, MessageIcon::Information);
      QCOMPARE(t.messages.shown[0].title, QStringLiteral("Netskim"));
      QCOMPARE(t.messages.shown[0].text, QStringLiteral("All fields are mandatory"));
      // The dialog stays open and nothing is written.
      QVERIFY(d.isVisible());
      QCOMPARE(settingsBytes(t), before);
      QTest::mouseClick(d.Command2, Qt::LeftButton);
    }));
    QCOMPARE(settingsBytes(t), before);
    QCOMPARE(t.window->proxySettings().ProxySwitch.text(), std::string("off"));
  }

  // A port the proxy cannot have is noted beside the box as it is typed; OK stores it all the
  // same, as typed, and the window holds it as 0.
  void notesAPortOutsideOneTo65535AndStoresItAsTyped_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("noted");
    QTest::newRow("above the highest port") << "70000" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("not a number") << "proxy" << true;
    QTest::newRow("negative") << "-8080" << true;
    QTest::newRow("a port") << "3128" << false;
    QTest::newRow("the highest port") << "65535" << false;
    QTest::newRow("digits and then letters") << "8080x" << false;
  }

  void notesAPortOutsideOneTo65535AndStoresItAsTyped() {
    QFETCH(QString, port);
    QFETCH(bool, noted);
    TestWindow t;
    QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
      QVERIFY(!d.portNote->isVisible());
      d.Check1->setChecked(true);
      type(d.Text1, "127.0.0.1");
      const QSize size = d.size();
      type(d.Text2, port);
      QCOMPARE(d.portNote->isVisible(), noted);
      QCOMPARE(d.size(), size);
      QTest::mouseClick(d.Command1, Qt::LeftButton);
    }));
    QVERIFY(t.messages.shown.isEmpty());
    expectStored(t, "on", "127.0.0.1", port);
    if (noted) QCOMPARE(t.window->proxySettings().port, uint16_t{0});
  }

  void untickingAndOkStoresOffAndTheNextExchangeGoesDirect() {
    TestWindow t;
    writeSettings(t, storedProxy("on", "127.0.0.1", serverPort(t).toLatin1()));
    t.restart();
    QVERIFY(goesThroughTheProxy(t));
    QVERIFY(actOnProxyDialog(t, [](ProxyDialog& d) {
      QVERIFY(d.Check1->isChecked());
      QTest::mouseClick(d.Check1, Qt::LeftButton);
      QCOMPARE(d.Text1->text(), QString());
      QCOMPARE(d.Text2->text(), QString());
      QVERIFY(!d.Text1->isEnabled());
      QVERIFY(!d.Text2->isEnabled());
      QTest::mouseClick(d.Command1, Qt::LeftButton);
    }));
    expectStored(t, "off", "", "");
    QCOMPARE(t.window->proxySettings().ProxySwitch.text(), std::string("off"));
    QVERIFY(goesDirect(t));
  }

  void anUntickedDialogWritesTheStoredHostAndPortBack() {
    TestWindow t;
    writeSettings(t, storedProxy("off", "proxy.test", "3128"));
    t.restart();
    QVERIFY(actOnProxyDialog(t, [](ProxyDialog& d) {
      // Shown although the proxy is off, and not to be edited.
      QVERIFY(!d.Check1->isChecked());
      QCOMPARE(d.Text1->text(), QStringLiteral("proxy.test"));
      QCOMPARE(d.Text2->text(), QStringLiteral("3128"));
      QVERIFY(!d.Text1->isEnabled());
      QTest::mouseClick(d.Command1, Qt::LeftButton);
    }));
    expectStored(t, "off", "proxy.test", "3128");
    QCOMPARE(t.window->proxySettings().host, std::string());
  }

  void cancelWritesNothing() {
    TestWindow t;
    const QByteArray before = storedProxy("on", "127.0.0.1", "3128");
    writeSettings(t, before);
    t.restart();
    QVERIFY(actOnProxyDialog(t, [](ProxyDialog& d) {
      QTest::mouseClick(d.Check1, Qt::LeftButton);
      QTest::mouseClick(d.Command2, Qt::LeftButton);
    }));
    QCOMPARE(settingsBytes(t), before);
    QCOMPARE(t.window->proxySettings().ProxySwitch.text(), std::string("on"));
    QCOMPARE(t.window->proxySettings().port, uint16_t{3128});
  }

  // A settings file that cannot be written is told, by its path and the system's reason; the
  // switch is set all the same, as a save that worked would set it.
  void aSaveThatFailsTellsWhichFileAndWhy() {
    TestWindow t;
    // A directory where the file should be: not even root may write it.
    QVERIFY(QDir(t.directory.path()).mkdir("Netskim.ini"));
    QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
      QTest::mouseClick(d.Check1, Qt::LeftButton);
      type(d.Text1, "127.0.0.1");
      type(d.Text2, "3128");
      QTest::mouseClick(d.Command1, Qt::LeftButton);
    }));
    QCOMPARE(t.messages.shown.size(), 1);
    const ShownMessage& box = t.messages.shown.first();
    QCOMPARE(box.icon, MessageIcon::Exclamation);
    QCOMPARE(box.text, "The proxy settings could not be saved to " + settingsFile(t) +
                           ":\r\n" + QString::fromLocal8Bit(std::strerror(EISDIR)));
    QCOMPARE(t.window->proxySettings().ProxySwitch.text(), std::string("on"));
  }

  void loadsTheStoredProxyAtStartUp_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("switchText");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("on") << storedProxy("on", "proxy.test", "3128") << "on" << "proxy.test" << 3128;
    QTest::newRow("on in capitals is not on")
        << storedProxy("ON", "proxy.test", "3128") << "off" << "" << 0;
    QTest::newRow("off keeps host and port out")
        << storedProxy("off", "proxy.test", "3128") << "off" << "" << 0;
    QTest::newRow("digits and letters") << storedProxy("on", "p", "8080abc") << "on" << "p" << 8080;
    QTest::newRow("above 32767") << storedProxy("on", "p", "40000") << "on" << "p" << 40000;
    QTest::newRow("highest port") << storedProxy("on", "p", "65535") << "on" << "p" << 65535;
    QTest::newRow("no number") << storedProxy("on", "p", "http") << "on" << "p" << 0;
    QTest::newRow("switch alone") << QByteArray("[ProxySwitch]\nValue=on\n") << "on" << "" << 0;
    QTest::newRow("empty file") << QByteArray() << "off" << "" << 0;
  }

  void loadsTheStoredProxyAtStartUp() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, switchText);
    QFETCH(QString, host);
    QFETCH(int, port);
    TestWindow t;
    writeSettings(t, settings);
    t.restart();
    QCOMPARE(QString::fromStdString(t.window->proxySettings().ProxySwitch.text()), switchText);
    QCOMPARE(QString::fromStdString(t.window->proxySettings().host), host);
    QCOMPARE(int(t.window->proxySettings().port), port);
    // The image viewer, made when its tab is shown, is told the start-up route once.
    t.showImageTab();
    QCOMPARE(t.viewer()->routes.size(), size_t(1));
    QVERIFY(t.viewer()->routes.front() == t.window->proxySettings().route());
    // The dialog opens ticked exactly when the proxy was loaded; start-up wrote nothing.
    QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
      QCOMPARE(d.Check1->isChecked(), switchText == "on");
      QTest::keyClick(&d, Qt::Key_Escape);
    }));
    QCOMPARE(settingsBytes(t), settings);
  }

  void startsThroughTheStoredProxyOnAPortAbove32767() {
    TestWindow t;
    writeSettings(t, storedProxy("on", "127.0.0.1", serverPort(t).toLatin1()));
    t.restart();
    QVERIFY(goesThroughTheProxy(t));
  }
};

NETSKIM_TEST_MAIN(ProxyTest)
#include "proxy_test.moc"
