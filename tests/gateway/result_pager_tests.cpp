// The instance's pages as one list per search: slices across the instance's pages, each
// address once, pages read once and kept for the searches used last.
#include "fake_instance.h"
#include "loopback_server.h"
#include "test_main.h"
#include "gateway/fetcher.h"
#include "gateway/result_pager.h"

#include <QJsonDocument>

#include <algorithm>
#include <optional>
#include <vector>

using namespace netskim::gateway;
using netskim::test::FakeInstance;
using netskim::test::waitUntil;

namespace {

struct Pager {
  explicit Pager(FetchLimits limits = {}, std::size_t bytesKept = ResultPager::kBytesKept)
      : pager{instance.url(), limits, fetcher, [](const QString&) {}, bytesKept} {}

  FakeInstance instance;
  Fetcher fetcher{AddressPolicy::loopback()};
  ResultPager pager;

  ResultSlice slice(const std::string& words, long long first, int count,
                    const std::string& category = "general") {
    std::optional<ResultSlice> got;
    pager.slice(category, words, first, count, {}, [&](ResultSlice s) { got = std::move(s); });
    // An empty slice may be what a test expects: a slice that never came fails here.
    if (!waitUntil([&] { return got.has_value(); }, 10000))
      QTest::qFail("the pager never handed a slice over", __FILE__, __LINE__);
    return got.value_or(ResultSlice{});
  }
};

QStringList titles(const ResultSlice& slice) {
  QStringList all;
  for (const auto& result : slice.results) all << QString::fromStdString(result->title);
  return all;
}

}  // namespace

class ResultPagerTest : public QObject {
  Q_OBJECT

 private slots:
  // A slice across two pages, a repeated address kept once, the end found at a page with
  // nothing new.
  void slicesAcrossTheInstancesPages() {
    Pager t;
    t.instance.answer("general", 1, {200, FakeInstance::results("r", 1, 4, 0)});
    t.instance.answer("general", 2, {200, FakeInstance::results("r", 4, 4, 0)});  // 4 again
    const ResultSlice slice = t.slice("words", 2, 4);
    QCOMPARE(titles(slice), QStringList({"r 3", "r 4", "r 5", "r 6"}));
    QVERIFY(slice.mayHaveMore);
    QCOMPARE(t.instance.searches, QStringList({"general 1 words", "general 2 words"}));

    const ResultSlice last = t.slice("words", 6, 4);
    QCOMPARE(titles(last), QStringList({"r 7"}));
    QVERIFY(!last.mayHaveMore);
    QCOMPARE(t.instance.searches.size(), 3);  // page 3, empty, ended the list
  }

  // An answer of the instance that breaks off, stalls or drips past the deadline is a fault:
  // the tab is told why, and nothing of it is kept, so the next request asks again.
  // The engines that did not answer gather over a search's pages, each once; the corrections,
  // suggestions and answer are its first page's. Nothing found while engines failed is a
  // fault that names them; a later page past the last result is not.
  void gathersWhatTheInstanceSaysOverASearch() {
    Pager t;
    const auto said = [](QByteArray answer, const QJsonObject& fields) {
      QJsonObject object = QJsonDocument::fromJson(answer).object();
      for (auto field = fields.begin(); field != fields.end(); ++field)
        object[field.key()] = field.value();
      return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    t.instance.answer(
        "general", 1,
        {200, said(FakeInstance::results("r", 1, 2, 0),
                   {{"unresponsive_engines", QJsonArray{QJsonArray{"bing", "timeout"}}},
                    {"suggestions", QJsonArray{"first"}},
                    {"answers", QJsonArray{"42"}}})});
    t.instance.answer(
        "general", 2,
        {200, said(FakeInstance::results("r", 3, 2, 0),
                   {{"unresponsive_engines", QJsonArray{QJsonArray{"qwant", "captcha"},
                                                        QJsonArray{"bing", "timeout"}}},
                    {"suggestions", QJsonArray{"second"}}})});
    const ResultSlice slice = t.slice("words", 0, 4);
    QCOMPARE(slice.notes.unresponsiveEngines,
             std::vector<std::string>({"bing (timeout)", "qwant (captcha)"}));
    QCOMPARE(slice.notes.suggestions, std::vector<std::string>({"first"}));
    QCOMPARE(slice.notes.answer, std::string("42"));
    QVERIFY(slice.fault.empty());
    // Past the last result: said so, not told as the engines' failure.
    const GatewayFault past = t.slice("words", 40, 4).fault;
    QVERIFY2(past.details.find("no more results") != std::string::npos, past.details.c_str());

    t.instance.answer(
        "general", 1,
        {200, said(FakeInstance::results("none", 1, 0, 0),
                   {{"unresponsive_engines", QJsonArray{QJsonArray{"bing", "timeout"}}}})});
    const ResultSlice none = t.slice("nothing", 0, 4);
    QCOMPARE(none.fault.error, std::string("destination_unavailable"));
    QCOMPARE(none.fault.details, std::string("Nothing was found, and 1 engine of the search "
                                             "instance did not answer: bing (timeout)."));
  }

  void anAnswerCutShortIsNotKept_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("stall");
    QTest::addColumn<bool>("drip");
    QTest::addColumn<QString>("why");
    const QByteArray json = FakeInstance::results("r", 1, 5, 0);
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const QByteArray longer =
        head + "Content-Length: " + QByteArray::number(json.size() + 100) + "\r\n\r\n" + json;
    QTest::newRow("fewer bytes than its length") << longer << false << false << QString();
    QTest::newRow("chunks without the last one")
        << head + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(json.size(), 16) +
               "\r\n" + json + "\r\n"
        << false << false << QString();
    QTest::newRow("stalls") << longer << true << false << "no answer within 0.5 s";
    // A byte every 20 ms: never idle for the 0.5 s allowed.
    QTest::newRow("drips") << head + "Content-Length: 1000000\r\n\r\n" << true << true
                           << "no whole answer within 1 s";
  }
  void anAnswerCutShortIsNotKept() {
    QFETCH(QByteArray, raw);
    QFETCH(bool, stall);
    QFETCH(bool, drip);
    QFETCH(QString, why);
    Pager t(FetchLimits{8 << 20, 500, 1000});
    t.instance.answer("general", 1,
                      drip ? FakeInstance::Answer::drip(raw, {}, true)
                           : FakeInstance::Answer::raw(raw, stall));
    for (int asked = 1; asked <= 2; ++asked) {
      const ResultSlice slice = t.slice("words", 0, 5);
      QVERIFY(slice.results.empty());
      QVERIFY2(slice.fault.details.starts_with("The search instance's answer broke off"),
               slice.fault.details.c_str());
      if (!why.isEmpty()) {
        QCOMPARE(slice.fault.details,
                 "The search instance's answer broke off: " + why.toStdString() + ".");
      }
      QCOMPARE(slice.fault.error, std::string(stall ? "connection_read_timeout"
                                                    : "http_response_incomplete"));
      QCOMPARE(slice.fault.status, stall ? 504 : 502);
      QCOMPARE(t.instance.searches.size(), asked);
    }
  }

  // Requests for the same search at the same time share each page the instance is asked for.
  void requestsAtTheSameTimeShareEachPage() {
    Pager t;
    t.instance.answer("general", 1, {200, FakeInstance::results("r", 1, 20, 0)});
    t.instance.answer("general", 2, {200, FakeInstance::results("r", 21, 20, 0)});
    std::vector<std::optional<ResultSlice>> got(50);
    for (auto& each : got)
      t.pager.slice("general", "same words", 0, 30, {}, [&each](ResultSlice s) { each = s; });
    QVERIFY(waitUntil(
        [&] { return std::all_of(got.begin(), got.end(), [](auto& s) { return s.has_value(); }); },
        10000));
    for (const auto& each : got) {
      QCOMPARE(each->results.size(), std::size_t(30));
      QCOMPARE(each->results.front(), got.front()->results.front());  // the same, not a copy
    }
    QCOMPARE(t.instance.searches, QStringList({"general 1 same words", "general 2 same words"}));
  }

  // What is kept is bounded in bytes: the searches used longest ago go first, and a result
  // takes little more than its texts.
  void keepsTheBytesAllowed() {
    Pager t(FetchLimits{}, 200 * 1000);
    const QString text(4000, QLatin1Char('c'));
    t.instance.answer("general", 1, {200, FakeInstance::results("r", 1, 20, 0,
                                                                [&](QJsonObject& result, int) {
                                                                  result["content"] = text;
                                                                })});
    t.slice("search 0", 0, 20);
    const std::size_t oneSearch = t.pager.bytesKept();
    QVERIFY2(oneSearch > 20 * 4000 && oneSearch < 20 * 5000,
             qPrintable(QString::number(oneSearch)));
    for (int i = 1; i < 6; ++i) {
      QCOMPARE(t.slice("search " + std::to_string(i), 0, 20).results.size(), std::size_t(20));
      QVERIFY(t.pager.bytesKept() <= 200 * 1000);
    }
    QCOMPARE(t.pager.searchesKept(), std::size_t(2));
    const qsizetype asked = t.instance.searches.size();
    t.slice("search 5", 0, 20);
    QCOMPARE(t.instance.searches.size(), asked);
    t.slice("search 0", 0, 20);
    QCOMPARE(t.instance.searches.size(), asked + 1);
  }

  // A request far down the list reads its five pages and keeps of each what one answer may
  // give, however many results the instance puts in a page.
  void aFarRequestKeepsWhatItsAnswersMayGive() {
    Pager t;
    const int perPage = 1000;
    for (int page = 1; page <= ResultPager::kPagesPerRequest + 1; ++page) {
      t.instance.answer("general", page,
                        {200, FakeInstance::results("r", (page - 1) * perPage, perPage, 0)});
    }
    const ResultSlice slice = t.slice("words", 1400000, 30);
    QVERIFY(slice.results.empty());
    QVERIFY(slice.mayHaveMore);
    QCOMPARE(t.instance.searches.size(), ResultPager::kPagesPerRequest);
    QCOMPARE(t.pager.resultsKept(), std::size_t(ResultPager::kPagesPerRequest) *
                                        std::size_t(InstanceAnswer::kMaxResults));
    QVERIFY(t.pager.bytesKept() <= ResultPager::kPagesPerRequest * InstanceAnswer::kMaxBytes);
    // Each page's first results, the rest of it unread.
    QCOMPARE(titles(t.slice("words", 255, 2)), QStringList({"r 255", "r 1000"}));
  }

  // Instances in order: the first stopped, the second rate-limited, the third answers. The
  // two that failed are passed over for five minutes, then asked again in their turn.
  void aFailedInstanceIsPassedOverForFiveMinutes() {
    FakeInstance limited;
    FakeInstance answering;
    const QUrl stopped(
        QStringLiteral("http://127.0.0.1:%1/").arg(netskim::test::closedLoopbackPort()));
    limited.answer("general", 1, {429, "Too Many Requests", "text/plain"});
    answering.answer("general", 1, {200, FakeInstance::results("r", 1, 3, 0)});
    Fetcher fetcher{AddressPolicy::loopback()};
    ResultPager pager{stopped, {}, fetcher, [](const QString&) {}};
    pager.setInstances({stopped, limited.url(), answering.url()});
    long long now = 1'000'000;
    pager.setClock([&now] { return now; });
    std::vector<QStringList> told;
    pager.onAnswered([&](const QUrl& answered, const std::vector<QUrl>& before) {
      QStringList names{answered.toString()};
      for (const QUrl& each : before) names << each.toString();
      told.push_back(names);
    });
    const auto slice = [&](const std::string& words) {
      std::optional<ResultSlice> got;
      pager.slice("general", words, 0, 3, {}, [&](ResultSlice s) { got = std::move(s); });
      if (!waitUntil([&] { return got.has_value(); }, 10000))
        QTest::qFail("the pager never handed a slice over", __FILE__, __LINE__);
      return got.value_or(ResultSlice{});
    };
    const auto each = [&](const FakeInstance& instance) { return instance.searches.size(); };

    QCOMPARE(titles(slice("one")), QStringList({"r 1", "r 2", "r 3"}));
    QCOMPARE(each(limited), 1);
    QCOMPARE(each(answering), 1);
    QCOMPARE(told.front(), QStringList({answering.url().toString(), stopped.toString(),
                                        limited.url().toString()}));

    // A minute on, the two are passed over unasked.
    now += 60'000;
    QCOMPARE(titles(slice("two")), QStringList({"r 1", "r 2", "r 3"}));
    QCOMPARE(each(limited), 1);
    QCOMPARE(each(answering), 2);

    // Five minutes after they failed, the second is asked again, and now answers.
    now += InstanceList::kSkippedMs - 60'000;
    limited.answer("general", 1, {200, FakeInstance::results("back", 1, 3, 0)});
    QCOMPARE(titles(slice("three")), QStringList({"back 1", "back 2", "back 3"}));
    QCOMPARE(each(limited), 2);
    QCOMPARE(each(answering), 2);
    QCOMPARE(told.back(), QStringList({limited.url().toString(), stopped.toString()}));
  }

  // When every instance fails, the fault names each with its reason; one instance alone
  // is told as before. Those skipped are asked when the others fail.
  void everyInstanceFailingNamesEach() {
    FakeInstance off;
    FakeInstance broken;
    const QUrl stopped(
        QStringLiteral("http://127.0.0.1:%1/").arg(netskim::test::closedLoopbackPort()));
    off.answer("general", 1, {403, "Forbidden", "text/html"});
    broken.answer("general", 1, {200, "<html>a page</html>", "text/html"});
    Fetcher fetcher{AddressPolicy::loopback()};
    ResultPager pager{stopped, {}, fetcher, [](const QString&) {}};
    pager.setInstances({stopped, off.url(), broken.url()});
    std::optional<ResultSlice> got;
    pager.slice("general", "x", 0, 3, {}, [&](ResultSlice s) { got = std::move(s); });
    QVERIFY(waitUntil([&] { return got.has_value(); }, 10000));
    QVERIFY(got->results.empty());
    QCOMPARE(QString::fromStdString(got->fault.details),
             "No search instance answered. " + stopped.toString() +
                 ": The search instance could not be asked: Connection refused. " +
                 off.url().toString() +
                 ": The search instance refused the request (403 Forbidden): its JSON output "
                 "may be turned off. " +
                 broken.url().toString() +
                 ": The search instance's answer could not be read: not JSON: illegal value "
                 "at offset 0.");

    // Skipped as they all are now, each is still asked, rather than none, and named.
    broken.answer("general", 1, {200, FakeInstance::results("r", 1, 2, 0)});
    got.reset();
    pager.slice("general", "y", 0, 2, {}, [&](ResultSlice s) { got = std::move(s); });
    QVERIFY(waitUntil([&] { return got.has_value(); }, 10000));
    QCOMPARE(titles(*got), QStringList({"r 1", "r 2"}));
    QCOMPARE(off.searches, QStringList({"general 1 x", "general 1 y"}));
  }

  // Each option set goes with every page of a search; one at its default is not sent.
  void theOptionsGoWithEverySearch_data() {
    QTest::addColumn<std::string>("language");
    QTest::addColumn<std::string>("timeRange");
    QTest::addColumn<int>("safeSearch");  // -1: the instance's default
    QTest::addColumn<QString>("sent");
    QTest::newRow("defaults") << std::string() << std::string() << -1 << QString();
    QTest::newRow("language") << std::string("en-US") << std::string() << -1
                              << "&language=en-US";
    QTest::newRow("time range") << std::string() << std::string("week") << -1
                                << "&time_range=week";
    QTest::newRow("safe search off") << std::string() << std::string() << 0 << "&safesearch=0";
    QTest::newRow("all") << std::string("de") << std::string("year") << 2
                         << "&language=de&time_range=year&safesearch=2";
  }
  void theOptionsGoWithEverySearch() {
    QFETCH(std::string, language);
    QFETCH(std::string, timeRange);
    QFETCH(int, safeSearch);
    QFETCH(QString, sent);
    Pager t;
    SearchOptions options{language, timeRange, std::nullopt};
    if (safeSearch >= 0) options.safeSearch = safeSearch;
    t.pager.setOptions(options);
    t.instance.answer("general", 1, {200, FakeInstance::results("r", 1, 2, 0)});
    QCOMPARE(titles(t.slice("a b", 0, 5)), QStringList({"r 1", "r 2"}));
    QCOMPARE(t.instance.searchTargets,
             QStringList({"/searx/search?q=a%20b&format=json&pageno=1&categories=general" + sent,
                          "/searx/search?q=a%20b&format=json&pageno=2&categories=general" +
                              sent}));
  }

  // How far the next request can read: what is at hand and five pages more of the size read
  // so far; only what is at hand once the list ended. Past its end the instance says so.
  void aSliceSaysHowFarTheNextRequestReads() {
    Pager t;
    for (int page = 1; page <= 29; ++page)
      t.instance.answer("general", page,
                        {200, FakeInstance::results("r", page * 10 - 9, 10, 290)});
    ResultSlice first = t.slice("words", 0, 30);
    QCOMPARE(first.results.size(), std::size_t(30));
    QCOMPARE(first.reachable, std::optional<long long>(30 + 5 * 10));
    ResultSlice last = t.slice("words", 270, 30);  // reads pages 4 to 8 only
    QVERIFY(last.results.empty());
    QCOMPARE(QString::fromStdString(last.fault.details),
             QStringLiteral("The search instance's results are read five of its pages at a "
                            "time, up to result 80 so far: page on from there."));
    QCOMPARE(last.reachable, std::optional<long long>(80 + 5 * 10));
    // Each request reads five pages on, until page 30 gives nothing: the end.
    ResultSlice all;
    for (int request = 0; request < 5; ++request) all = t.slice("words", 280, 30);
    QCOMPARE(titles(all), QStringList({"r 281", "r 282", "r 283", "r 284", "r 285", "r 286",
                                       "r 287", "r 288", "r 289", "r 290"}));
    QCOMPARE(all.reachable, std::optional<long long>(290));
    const ResultSlice past = t.slice("words", 300, 30);
    QCOMPARE(past.fault.status, 404);
    QCOMPARE(QString::fromStdString(past.fault.details),
             QStringLiteral("The search instance has no more results: they end at result 290."));
  }

  // The instance is asked at the address its name leads to, by that name, with no cookie,
  // whatever it set before.
  void asksTheInstanceByNameWithoutCookies() {
    netskim::test::LoopbackServer server;
    netskim::test::Reply reply;
    reply.bytes = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                  "Set-Cookie: session=secret; Path=/\r\nConnection: close\r\n\r\n" +
                  FakeInstance::results("r", 1, 2, 0);
    server.defaultReply = reply;
    Fetcher fetcher{AddressPolicy::loopback()};
    const QString name = QStringLiteral("localhost:%1").arg(server.port());
    ResultPager pager{QUrl("http://" + name + "/"), {}, fetcher, [](const QString&) {}};
    for (const char* words : {"first", "second"}) {
      std::optional<ResultSlice> got;
      pager.slice("general", words, 0, 2, {}, [&](ResultSlice s) { got = std::move(s); });
      QVERIFY(waitUntil([&] { return got.has_value(); }, 10000));
      QCOMPARE(got->results.size(), std::size_t(2));
    }
    // Each search reached the instance. The count may be higher: the HTTP client sends a
    // request once more by itself when its connection closes before any answer came back.
    for (const char* words : {"q=first&", "q=second&"})
      QVERIFY(std::any_of(server.requests().begin(), server.requests().end(),
                          [&](const QByteArray& request) { return request.contains(words); }));
    for (const QByteArray& request : server.requests()) {
      QVERIFY2(request.contains("\r\nHost: " + name.toLatin1() + "\r\n"), request.constData());
      QVERIFY2(!request.toLower().contains("cookie"), request.constData());
    }
  }

  // The searches used longest ago go first; the newest stay without asking again.
  void keepsTheSearchesUsedLast() {
    Pager t;
    const int searches = static_cast<int>(ResultPager::kSearchesKept) + 6;
    for (int i = 0; i < searches; ++i) t.slice("search " + std::to_string(i), 0, 1);
    QCOMPARE(t.pager.searchesKept(), ResultPager::kSearchesKept);
    const qsizetype asked = t.instance.searches.size();
    t.slice("search " + std::to_string(searches - 1), 0, 1);
    QCOMPARE(t.instance.searches.size(), asked);
    t.slice("search 0", 0, 1);
    QCOMPARE(t.instance.searches.size(), asked + 1);
  }
};

NETSKIM_TEST_MAIN(ResultPagerTest)
#include "result_pager_tests.moc"
