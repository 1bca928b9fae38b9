// A plain keyword site, played from the instance by its layout alone.
#include "fake_instance.h"
#include "loopback_server.h"
#include "test_main.h"
#include "gateway/fetcher.h"
#include "gateway/gateway_sites.h"
#include "tests/site-layouts/news_site_layout.h"

#include <optional>

using namespace netskim::gateway;
using netskim::test::FakeInstance;
using netskim::test::kNewsLayout;
using netskim::test::waitUntil;

namespace {

struct NewsSite {
  FakeInstance instance;
  Fetcher fetcher{AddressPolicy::loopback()};
  GatewaySites sites{instance.url(), FetchLimits{}, netskim::sites::SiteHosts{}, fetcher,
                     [](const QString&) {}};

  QByteArray answer(const std::string& target) {
    std::optional<QByteArray> got;
    sites.answerKeywordSite(kNewsLayout, "news", {"GET", "news.test", target},
                            [&](GatewaySites::Response response) { got = response.bytes; });
    if (!waitUntil([&] { return got.has_value(); }, 10000))
      QTest::qFail("the site never answered", __FILE__, __LINE__);
    return got.value_or("(no answer)");
  }
};

}  // namespace

class KeywordSiteTest : public QObject {
  Q_OBJECT

 private slots:
  // The page asked for holds the instance's results of the site's category from there on,
  // each in the layout, counted as the gateway counts; the next page asks only for what is new.
  void answersASearchFromItsLayout() {
    NewsSite t;
    const auto sized = [](QJsonObject& result, int i) {
      if (i == 2) result["filesize"] = 1048581;
    };
    t.instance.answer("news", 1, {200, FakeInstance::results("n", 1, 4, 0, sized)});
    const QByteArray first = t.answer("/news?q=world+cup&from=0");
    QVERIFY2(first.startsWith("HTTP/1.1 200 OK\r\n"), first.constData());
    QVERIFY2(first.contains("<h1>Netskim Gateway</h1><p>Found 6 in "), first.constData());
    QVERIFY2(first.contains("<li><a href=http://n.test/1>n 1</a> About n number 1</li>"
                            "<li><a href=http://n.test/2>n 2</a> About n number 2 [1.0 MB]</li>"
                            "<li><a href=http://n.test/3>n 3</a> About n number 3</li>"),
             first.constData());
    QCOMPARE(t.instance.searches, QStringList({"news 1 world cup"}));

    const QByteArray next = t.answer("/news?q=world+cup&from=3");
    QVERIFY2(next.contains("<p>Found 4 in ") && next.contains("<li><a href=http://n.test/4>"),
             next.constData());
    QVERIFY2(!next.contains("http://n.test/3"), next.constData());
    QCOMPARE(t.instance.searches, QStringList({"news 1 world cup", "news 2 world cup"}));
    // Past the instance's last result: it says so, rather than that nothing was found.
    const QByteArray past = t.answer("/news?q=world+cup&from=4");
    QVERIFY2(past.startsWith("HTTP/1.1 404 Not Found\r\nProxy-Status: netskim-gateway; "
                             "error=http_request_error; details=\"The search instance has no "
                             "more results: they end at result 4.\""),
             past.constData());
  }

  // An instance that fails is the gateway's own fault, told as a proxy tells it; the front
  // page is the layout's, and any other page is not found.
  void answersFaultsAndItsOtherPages() {
    NewsSite t;
    t.instance.answer("news", 1, {403, "Forbidden", "text/plain"});
    const QByteArray failed = t.answer("/news?q=x");
    QVERIFY2(failed.startsWith("HTTP/1.1 502 Bad Gateway\r\n") &&
                 failed.contains("\r\nProxy-Status: netskim-gateway; error="),
             failed.constData());
    QVERIFY(t.answer("/").contains("<form action=/news>"));
    QVERIFY(t.answer("/search?q=x").startsWith("HTTP/1.1 404 Not Found\r\n"));
  }
};

NETSKIM_TEST_MAIN(KeywordSiteTest)
#include "keyword_site_tests.moc"
