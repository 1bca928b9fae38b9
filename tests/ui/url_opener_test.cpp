// What reaches the desktop from a page: web and FTP addresses only, and a word when the desktop
// could not open one, with the reason its opener gave, told when the opener ends.
#include "fake_desktop_opener.h"
#include "fakes.h"
#include "test_main.h"
#include "ui/desktop_url_opener.h"
#include "ui/url_opener.h"

using namespace netskim;
using namespace netskim::test;

class UrlOpenerTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWebAndFtpAddressesOnly_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << "http://dl.test/a.zip" << true;
    QTest::newRow("https") << "https://dl.test:8443/a%20b.zip?x=1#y" << true;
    QTest::newRow("ftp") << "ftp://ftp.test/pub/a.tar.gz" << true;
    QTest::newRow("capital scheme") << "HTTP://dl.test/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
    QTest::newRow("smb") << "smb://share.test/setup.exe" << false;
    QTest::newRow("mail") << "mailto:a@b.test" << false;
    QTest::newRow("no scheme") << "dl.test/a.zip" << false;
    QTest::newRow("no host") << "http:///etc/passwd" << false;
    QTest::newRow("blank before") << " file:///etc/passwd" << false;
    QTest::newRow("empty") << "" << false;
  }

  void opensWebAndFtpAddressesOnly() {
    QFETCH(QString, address);
    QFETCH(bool, opened);
    FakeUrlOpener urls;
    FakeMessageBoxes messages;
    openPageAddress(urls, messages, nullptr, address);
    QCOMPARE(urls.opened.size(), opened ? 1 : 0);
    QCOMPARE(messages.shown.size(), opened ? 0 : 1);
    if (!opened) {
      QCOMPARE(messages.shown.first().icon, MessageIcon::Exclamation);
      QCOMPARE(messages.shown.first().title, QStringLiteral("Netskim"));
      QCOMPARE(messages.shown.first().text,
               "This address was not opened: only http, https and ftp addresses are opened "
               "from a page.\r\n" + address);
    }
  }

  void namesAnAddressTheDesktopCouldNotOpen() {
    FakeUrlOpener urls;
    urls.desktopOpens = false;
    FakeMessageBoxes messages;
    openPageAddress(urls, messages, nullptr, QStringLiteral("https://dl.test/a.zip"));
    openOwnAddress(urls, messages, nullptr, QStringLiteral("mailto:author@netskim.test"));
    QCOMPARE(urls.opened, QStringList({"https://dl.test/a.zip", "mailto:author@netskim.test"}));
    const QString reason = "\r\n" + urls.failureReason;
    QCOMPARE(messages.texts(),
             QStringList({"The desktop could not open https://dl.test/a.zip" + reason,
                          "The desktop could not open mailto:author@netskim.test" + reason}));
  }

  // The desktop's opener is a process of its own: open() returns while it runs, and its
  // reason is told once it has ended.
  void tellsTheOpenersReasonWhenItEnds() {
    FakeDesktopOpener fake(QStringLiteral(R"(while [ ! -e "$0.go" ]; do sleep 0.02; done
echo "xdg-open: no method available for opening '$1'" >&2
exit 3)"));
    DesktopUrlOpener urls;
    QStringList reasons;
    urls.open(QStringLiteral("http://dl.test/a b.zip"),
              [&](const QString& reason) { reasons << reason; });
    QCOMPARE(urls.running(), 1);
    QVERIFY(reasons.isEmpty());
    fake.letEnd();
    QTRY_COMPARE(reasons, QStringList({"xdg-open: no method available for opening "
                                       "'http://dl.test/a%20b.zip' (exit code 3)"}));
    QCOMPARE(fake.arguments(), QStringList({"http://dl.test/a%20b.zip"}));
  }

  void readsTheOpenersExitStatus_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("reasons");
    QTest::newRow("opened") << "exit 0" << QStringList();
    QTest::newRow("silent failure")
        << "exit 4" << QStringList({"xdg-open: the action failed (exit code 4)"});
    QTest::newRow("last line said")
        << "echo first >&2; echo 'no browser' >&2; echo >&2; exit 3"
        << QStringList({"no browser (exit code 3)"});
    QTest::newRow("killed") << "kill -9 $$"
                            << QStringList({"xdg-open stopped before it had opened it"});
  }

  void readsTheOpenersExitStatus() {
    QFETCH(QString, script);
    QFETCH(QStringList, reasons);
    FakeDesktopOpener fake(script);
    DesktopUrlOpener urls;
    QStringList told;
    urls.open(QStringLiteral("https://dl.test/"), [&](const QString& reason) { told << reason; });
    QTRY_COMPARE(urls.running(), 0);
    QCOMPARE(told, reasons);
  }
};

NETSKIM_TEST_MAIN(UrlOpenerTest)
#include "url_opener_test.moc"
