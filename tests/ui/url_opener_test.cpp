// What reaches the desktop from a page: web and FTP addresses only, and a word when the desktop
// could not open one.
#include "fakes.h"
#include "test_main.h"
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
    QCOMPARE(messages.texts(), QStringList({"The desktop could not open https://dl.test/a.zip",
                                            "The desktop could not open "
                                            "mailto:author@netskim.test"}));
  }
};

NETSKIM_TEST_MAIN(UrlOpenerTest)
#include "url_opener_test.moc"
