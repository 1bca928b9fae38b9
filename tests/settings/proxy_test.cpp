// The proxy settings: loading at start-up, the Proxy dialog and the settings file it writes,
// and where the next exchange goes afterwards.
#include "app/main_window.h"
#include "modal_dialog.h"
#include "search/search_page.h"
#include "app/proxy_dialog.h"
#include "settings/settings_file.h"
#include "test_main.h"
#include "test_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QToolBar>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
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
  const SettingsRead<std::vector<SettingsEntry>> read =
      SettingsFile(settingsFile(t).toStdString()).readSection(section);
  QStringList entries;
  if (!read.value) return entries;
  for (const SettingsEntry& entry : *read.value)
    entries << QString::fromStdString(entry.key + "=" + entry.value);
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
          QCOMPARE(d.proxyEnabledBox->text(), QStringLiteral("Enable Proxy"));
          QCOMPARE(d.hostLabel->text(), QStringLiteral("Proxy Host:"));
          QCOMPARE(d.portLabel->text(), QStringLiteral("Proxy Port:"));
          QCOMPARE(d.hostLabel->buddy(), d.hostBox);
          QCOMPARE(d.portLabel->buddy(), d.portBox);
          QCOMPARE(d.okButton->text(), QStringLiteral("&OK"));
          QCOMPARE(d.cancelButton->text(), QStringLiteral("&Cancel"));
          QVERIFY(d.okButton->isDefault());
          QVERIFY(d.frame->isAncestorOf(d.portBox));
          QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
          // The controls keep the form's names as their object names.
          const std::pair<const QWidget*, const char*> objectNames[] = {
              {d.frame, "Frame1"},      {d.proxyEnabledBox, "Check1"},
              {d.hostLabel, "Label1"},  {d.hostBox, "Text1"},
              {d.portLabel, "Label2"},  {d.portBox, "Text2"},
              {d.okButton, "Command1"}, {d.cancelButton, "Command2"}};
          for (const auto& [widget, name] : objectNames)
            QCOMPARE(widget->objectName(), QString::fromLatin1(name));
          // Esc cancels.
          QTest::keyClick(&d, Qt::Key_Escape);
          QVERIFY(!d.isVisible());
        }));
    QVERIFY(!QFile::exists(settingsFile(t)));
  }

  void firstStartHasNoSettingsFileAndGoesDirect() {
    TestWindow t;
    QVERIFY(!QFile::exists(settingsFile(t)));
    QVERIFY(!t.window->proxySettings().enabled);
    QCOMPARE(t.window->proxySettings().host, std::string());
    QCOMPARE(t.window->proxySettings().port, uint16_t{0});
    QVERIFY(goesDirect(t));

    const auto told = t.messages.shown.size();
    QVERIFY(actOnProxyDialog(t, [](ProxyDialog& d) {
      QVERIFY(!d.proxyEnabledBox->isChecked());
      QCOMPARE(d.hostBox->text(), QString());
      QCOMPARE(d.portBox->text(), QString());
      QVERIFY(!d.hostBox->isEnabled());
      QVERIFY(!d.portBox->isEnabled());
      QTest::mouseClick(d.okButton, Qt::LeftButton);
    }));
    // The first OK makes the file, unticked: "off" with empty host and port.
    expectStored(t, "off", "", "");
    QVERIFY(!t.window->proxySettings().enabled);
    QCOMPARE(t.messages.shown.size(), told);
    QVERIFY(goesDirect(t));
  }

  void tickingAndOkStoresTheProxyAndTheNextExchangeUsesIt() {
    TestWindow t;
    // The image tab has been shown, so its viewer is there to be told.
    t.showImageTab();
    QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
      QTest::mouseClick(d.proxyEnabledBox, Qt::LeftButton);
      QVERIFY(d.proxyEnabledBox->isChecked());
      QVERIFY(d.hostBox->isEnabled());
      QVERIFY(d.portBox->isEnabled());
      type(d.hostBox, "127.0.0.1");
      // The loopback server's port is usually above 32767, which the port must hold.
      type(d.portBox, serverPort(t));
      QTest::keyClick(d.portBox, Qt::Key_Return);
    }));
    expectStored(t, "on", "127.0.0.1", serverPort(t));
    QVERIFY(t.window->proxySettings().enabled);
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
        d.proxyEnabledBox->setChecked(true);
        type(d.hostBox, "127.0.0.1");
        type(d.portBox, port);
        QTest::mouseClick(d.okButton, Qt::LeftButton);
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
      QVERIFY(d.proxyEnabledBox->isChecked());
      QCOMPARE(d.hostBox->text(), QStringLiteral("127.0.0.1"));
      QCOMPARE(d.portBox->text(), QStringLiteral("1111"));
      type(d.hostBox, "proxy.test");
      type(d.portBox, "8080abc");
      QTest::mouseClick(d.okButton, Qt::LeftButton);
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
      d.proxyEnabledBox->setChecked(true);
      type(d.hostBox, host);
      type(d.portBox, port);
      QTest::mouseClick(d.okButton, Qt::LeftButton);
      QCOMPARE(t.messages.shown.size(), 1);
      QCOMPARE(t.messages.shown[0].icon, MessageIcon::Information);
      QCOMPARE(t.messages.shown[0].title, QStringLiteral("Netskim"));
      QCOMPARE(t.messages.shown[0].text, QStringLiteral("All fields are mandatory"));
      // The dialog stays open and nothing is written.
      QVERIFY(d.isVisible());
      QCOMPARE(settingsBytes(t), before);
      QTest::mouseClick(d.cancelButton, Qt::LeftButton);
    }));
    QCOMPARE(settingsBytes(t), before);
    QVERIFY(!t.window->proxySettings().enabled);
  }

  // A port the proxy cannot have is noted beside the box as it is typed; OK says so too and
  // keeps the dialog open, storing nothing. A port is stored as typed.
  void notesAPortOutsideOneTo65535AndOkKeepsIt_data() {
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

  void notesAPortOutsideOneTo65535AndOkKeepsIt() {
    QFETCH(QString, port);
    QFETCH(bool, noted);
    TestWindow t;
    QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
      QApplication::setActiveWindow(&d);
      QVERIFY(QTest::qWaitForWindowActive(&d));
      QVERIFY(!d.portNote->isVisible());
      d.proxyEnabledBox->setChecked(true);
      type(d.hostBox, "127.0.0.1");
      const QSize size = d.size();
      type(d.portBox, port);
      QCOMPARE(d.portNote->isVisible(), noted);
      QCOMPARE(d.size(), size);
      QTest::mouseClick(d.okButton, Qt::LeftButton);
      QCOMPARE(d.isVisible(), noted);
      if (!noted) return;
      QCOMPARE(t.messages.texts(),
               QStringList({"The proxy port " + port + " is not a port from 1 to 65535"}));
      QVERIFY(!QFile::exists(settingsFile(t)));
      // The box has the keyboard, its text chosen, for the port to be typed again.
      QCOMPARE(QApplication::focusWidget(), d.portBox);
      QCOMPARE(d.portBox->selectedText(), port);
      type(d.portBox, serverPort(t));
      QTest::mouseClick(d.okButton, Qt::LeftButton);
      QVERIFY(!d.isVisible());
    }));
    expectStored(t, "on", "127.0.0.1", noted ? serverPort(t) : port);
    QVERIFY(t.window->proxySettings().enabled);
  }

  // An older file's port that is no port is told at the search as what it is, and nothing is
  // asked of port 0.
  void aStoredPortThatIsNoPortIsToldAtTheSearch_data() {
    QTest::addColumn<QByteArray>("port");
    QTest::newRow("above the highest port") << QByteArray("70000");
    QTest::newRow("not a number") << QByteArray("proxy");
    QTest::newRow("zero") << QByteArray("0");
  }

  void aStoredPortThatIsNoPortIsToldAtTheSearch() {
    QFETCH(QByteArray, port);
    TestWindow t;
    writeSettings(t, storedProxy("on", "127.0.0.1", port));
    t.restart();
    QVERIFY(t.window->proxySettings().enabled);
    SearchPage* page = t.window->pages().front();
    page->findChild<QLineEdit*>("Text1")->setText("library");
    page->searchButton()->click();
    QTRY_COMPARE(t.messages.texts(),
                 QStringList({"Error occurred.\r\nError #: " +
                              QString::number(QAbstractSocket::ProxyConnectionRefusedError) +
                              "\r\nThe proxy port " + QString::fromLatin1(port) +
                              " in Netskim.ini is not a port"}));
    QTRY_VERIFY(page->searchButton()->isEnabled());
    QCOMPARE(page->exchange().stateCode(), 0);
    QCOMPARE(t.server.connections(), 0);
  }

  void untickingAndOkStoresOffAndTheNextExchangeGoesDirect() {
    TestWindow t;
    writeSettings(t, storedProxy("on", "127.0.0.1", serverPort(t).toLatin1()));
    t.restart();
    QVERIFY(goesThroughTheProxy(t));
    QVERIFY(actOnProxyDialog(t, [](ProxyDialog& d) {
      QVERIFY(d.proxyEnabledBox->isChecked());
      QTest::mouseClick(d.proxyEnabledBox, Qt::LeftButton);
      QCOMPARE(d.hostBox->text(), QString());
      QCOMPARE(d.portBox->text(), QString());
      QVERIFY(!d.hostBox->isEnabled());
      QVERIFY(!d.portBox->isEnabled());
      QTest::mouseClick(d.okButton, Qt::LeftButton);
    }));
    expectStored(t, "off", "", "");
    QVERIFY(!t.window->proxySettings().enabled);
    QVERIFY(goesDirect(t));
  }

  void anUntickedDialogWritesTheStoredHostAndPortBack() {
    TestWindow t;
    writeSettings(t, storedProxy("off", "proxy.test", "3128"));
    t.restart();
    QVERIFY(actOnProxyDialog(t, [](ProxyDialog& d) {
      // Shown although the proxy is off, and not to be edited.
      QVERIFY(!d.proxyEnabledBox->isChecked());
      QCOMPARE(d.hostBox->text(), QStringLiteral("proxy.test"));
      QCOMPARE(d.portBox->text(), QStringLiteral("3128"));
      QVERIFY(!d.hostBox->isEnabled());
      QTest::mouseClick(d.okButton, Qt::LeftButton);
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
      QTest::mouseClick(d.proxyEnabledBox, Qt::LeftButton);
      QTest::mouseClick(d.cancelButton, Qt::LeftButton);
    }));
    QCOMPARE(settingsBytes(t), before);
    QVERIFY(t.window->proxySettings().enabled);
    QCOMPARE(t.window->proxySettings().port, uint16_t{3128});
  }

  // A settings file that cannot be written is told, by its path and the system's reason; the
  // switch is set all the same, as a save that worked would set it.
  void aSaveThatFailsTellsWhichFileAndWhy() {
    TestWindow t;
    // A directory where the file should be: not even root may write it.
    QVERIFY(QDir(t.directory.path()).mkdir("Netskim.ini"));
    QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
      QTest::mouseClick(d.proxyEnabledBox, Qt::LeftButton);
      type(d.hostBox, "127.0.0.1");
      type(d.portBox, "3128");
      QTest::mouseClick(d.okButton, Qt::LeftButton);
    }));
    QCOMPARE(t.messages.shown.size(), 1);
    const ShownMessage& box = t.messages.shown.first();
    QCOMPARE(box.icon, MessageIcon::Exclamation);
    QCOMPARE(box.text, "The proxy settings could not be saved to " + settingsFile(t) +
                           ":\r\n" + QString::fromLocal8Bit(std::strerror(EISDIR)));
    QVERIFY(t.window->proxySettings().enabled);
  }

  void loadsTheStoredProxyAtStartUp_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("on") << storedProxy("on", "proxy.test", "3128") << true << "proxy.test" << 3128;
    QTest::newRow("on in capitals is not on")
        << storedProxy("ON", "proxy.test", "3128") << false << "" << 0;
    QTest::newRow("off keeps host and port out")
        << storedProxy("off", "proxy.test", "3128") << false << "" << 0;
    QTest::newRow("digits and letters") << storedProxy("on", "p", "8080abc") << true << "p" << 8080;
    QTest::newRow("above 32767") << storedProxy("on", "p", "40000") << true << "p" << 40000;
    QTest::newRow("highest port") << storedProxy("on", "p", "65535") << true << "p" << 65535;
    QTest::newRow("no number") << storedProxy("on", "p", "http") << true << "p" << 0;
    QTest::newRow("switch alone") << QByteArray("[ProxySwitch]\nValue=on\n") << true << "" << 0;
    QTest::newRow("empty file") << QByteArray() << false << "" << 0;
  }

  void loadsTheStoredProxyAtStartUp() {
    QFETCH(QByteArray, settings);
    QFETCH(bool, enabled);
    QFETCH(QString, host);
    QFETCH(int, port);
    TestWindow t;
    writeSettings(t, settings);
    t.restart();
    QCOMPARE(t.window->proxySettings().enabled, enabled);
    QCOMPARE(QString::fromStdString(t.window->proxySettings().host), host);
    QCOMPARE(int(t.window->proxySettings().port), port);
    // The image viewer, made when its tab is shown, is told the start-up route once.
    t.showImageTab();
    QCOMPARE(t.viewer()->routes.size(), size_t(1));
    QVERIFY(t.viewer()->routes.front() == t.window->proxySettings().route());
    // The dialog opens ticked exactly when the proxy was loaded; start-up wrote nothing.
    QVERIFY(actOnProxyDialog(t, [&](ProxyDialog& d) {
      QCOMPARE(d.proxyEnabledBox->isChecked(), enabled);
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
