// Addresses as the lists show them: hosts in Unicode where the IDN display rules allow it,
// else in their ASCII form, and the path's percent-encoded UTF-8 decoded where it is safe.
#include "test_main.h"
#include "ui/readable_address.h"

using namespace netskim;

class ReadableAddressTest : public QObject {
  Q_OBJECT

 private slots:
  void showsAddressesAsBrowsersDo_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* name, const char* address, const char* shown) {
      QTest::newRow(name) << QString::fromUtf8(address) << QString::fromUtf8(shown);
    };
    row("plain", "http://a.test/p?q=1#f", "http://a.test/p?q=1#f");
    row("japanese host", "http://xn--wgv71a.jp/", "http://日本.jp/");
    row("latin host", "http://xn--caf-dma.test/", "http://café.test/");
    row("capital ace", "http://XN--CAF-DMA.test/", "http://café.test/");
    row("greek host", "http://xn--hxajbheg2az3al.xn--jxalpdlp/", "http://παράδειγμα.δοκιμή/");
    row("han with latin", "http://xn--abc-s08fl0dtz6h.test/", "http://日本語abc.test/");
    row("host and path", "https://me@xn--wgv71a.jp:8443/%E6%97%A5?q=%E6%9C%AC#%C3%A9",
        "https://me@日本.jp:8443/日?q=本#é");
    // Look-alikes stay in their ASCII form: a Cyrillic "apple", a Latin one with a Cyrillic
    // "a", a Cyrillic "scope", a Greek "opo".
    row("cyrillic look-alike", "http://xn--80ak6aa92e.com/", "http://xn--80ak6aa92e.com/");
    row("mixed scripts", "http://xn--pple-43d.com/", "http://xn--pple-43d.com/");
    row("cyrillic scope", "http://xn--e1argc3h.test/", "http://xn--e1argc3h.test/");
    row("greek look-alike", "http://xn--0xaaf.test/", "http://xn--0xaaf.test/");
    row("symbol", "http://xn--n3h.test/", "http://xn--n3h.test/");
    row("slash look-alike", "http://xn--ab-1u3n.test/", "http://xn--ab-1u3n.test/");
    row("not punycode", "http://xn--.test/", "http://xn--.test/");
    // Written in Unicode, a host that may not show so shows its ASCII form.
    row("raw look-alike", "http://аррӏе.com/", "http://xn--80ak6aa92e.com/");
    row("raw latin", "http://münchen.test/", "http://münchen.test/");
    // One with no ASCII form of its own, or one that would read as more than a label, is
    // shown percent-encoded.
    row("raw slash look-alike", "http://a\uFF0Fb.test/", "http://a%EF%BC%8Fb.test/");
    row("raw dot look-alike", "http://a\uFF0Eb\u0430.test/", "http://a%EF%BC%8Eb%D0%B0.test/");
    row("raw override", "http://a\u202Egpj.test/", "http://a%E2%80%AEgpj.test/");
    row("raw blank", "http://a\u3000b.test/", "http://a%E3%80%80b.test/");
    row("raw capitals", "http://MÜNCHEN.test/", "http://MÜNCHEN.test/");
    row("path kept encoded", "http://a.test/%E2%80%AE%20%2F%E9",
        "http://a.test/%E2%80%AE%20%2F%E9");
    row("ipv6", "http://[::1]:8080/%E6%97%A5", "http://[::1]:8080/日");
    row("no host", "mailto:%E6%97%A5@a.test", "mailto:日@a.test");
    row("empty", "", "");
  }

  void showsAddressesAsBrowsersDo() {
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QCOMPARE(readableAddress(address), shown);
  }
};

NETSKIM_TEST_MAIN(ReadableAddressTest)
#include "readable_address_test.moc"
