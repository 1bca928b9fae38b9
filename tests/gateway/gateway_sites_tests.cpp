// What the gateway fetches for the clients that ask the same at once, a page of a search or a
// picture: it goes on for those still waiting when one of them goes, and is stopped, its
// connection closed, once none waits for it any more.
#include "fake_instance.h"
#include "loopback_server.h"
#include "test_main.h"
#include "gateway/fetcher.h"
#include "gateway/gateway_sites.h"

#include <QRegularExpression>
#include <memory>
#include <optional>

using namespace netskim::gateway;
using netskim::test::FakeInstance;
using netskim::test::waitUntil;

namespace {

constexpr int kWaitMs = 20000;

QByteArray head(const QByteArray& type, qsizetype length) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
         QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
}

// A client: the connection it asks on, and what it was answered, if it was.
struct Asker {
  std::unique_ptr<QObject> connection = std::make_unique<QObject>();
  std::optional<QByteArray> answer;
};

struct Sites {
  FakeInstance instance;
  Fetcher fetcher{AddressPolicy::loopback()};
  // Times no answer here comes near: what ends a fetch is its askers' going.
  GatewaySites sites{instance.url(), FetchLimits{8 << 20, 600'000, 600'000},
                     netskim::sites::SiteHosts{}, fetcher, [](const QString&) {}};

  // Makes `answer` the instance's answer to the request for a "search" or a "picture", and
  // gives that request.
  netskim::sites::Request requestFor(const QString& what, const FakeInstance::Answer& answer) {
    if (what == "search") {
      instance.answer("general", 1, answer);
      return {"GET", "www.google.com", "/search?q=drip"};
    }
    instance.answer("images", 1, {200, FakeInstance::results("pic", 1, 1, 0,
                                                             [&](QJsonObject& result, int) {
                                                               result["thumbnail_src"] =
                                                                   instance.pictureAddress("p");
                                                             })});
    instance.picture("p", answer);
    std::optional<QByteArray> page;
    sites.answer({"GET", "images.google.com", "/images?q=cats"},
                 [&](GatewaySites::Response response) { page = response.bytes; });
    if (!waitUntil([&] { return page.has_value(); }, kWaitMs))
      QTest::qFail("the picture's result page never came", __FILE__, __LINE__);
    const QString id = QRegularExpression("tbn:([0-9a-f]+)")
                           .match(QString::fromLatin1(page.value_or("")))
                           .captured(1);
    return {"GET", "images.google.com", "/images?q=tbn:" + id.toStdString()};
  }

  void ask(Asker& asker, const netskim::sites::Request& request) {
    sites.answer(
        request, [&asker](GatewaySites::Response response) { asker.answer = response.bytes; },
        asker.connection.get());
  }

  // How often the instance was asked for the "search" (its first page) or the "picture".
  qsizetype asked(const QString& what) const {
    return what == "search" ? instance.searches.count("general 1 drip")
                            : instance.pictures.size();
  }
};

void addWhat() {
  QTest::addColumn<QString>("what");
  QTest::newRow("search") << QStringLiteral("search");
  QTest::newRow("picture") << QStringLiteral("picture");
}

}  // namespace

class GatewaySitesTest : public QObject {
  Q_OBJECT

 private slots:
  // Of two clients, the first goes while the answer drips in: the second gets it whole, from
  // the one fetch.
  void aFetchGoesOnForThoseStillWaiting_data() { addWhat(); }
  void aFetchGoesOnForThoseStillWaiting() {
    QFETCH(QString, what);
    Sites t;
    const QByteArray body =
        what == "search" ? FakeInstance::results("r", 1, 1, 0) : FakeInstance::png(QSize(8, 6));
    const netskim::sites::Request request = t.requestFor(
        what, FakeInstance::Answer::drip(
                  head(what == "search" ? "application/json" : "image/png", body.size()), body,
                  false, 5));
    Asker first;
    Asker second;
    t.ask(first, request);
    t.ask(second, request);
    QVERIFY(waitUntil([&] { return t.asked(what) == 1; }, kWaitMs));
    first.connection.reset();
    QVERIFY(waitUntil([&] { return second.answer.has_value(); }, kWaitMs));
    QVERIFY2(second.answer->startsWith("HTTP/1.1 200 OK\r\n"), second.answer->constData());
    QVERIFY(!first.answer);
    QVERIFY2(t.asked(what) == 1, qPrintable(t.instance.searches.join("; ")));
  }

  // An answer that never ends: once both clients have gone, its connection is closed.
  void aFetchNoOneWaitsForIsStopped_data() { addWhat(); }
  void aFetchNoOneWaitsForIsStopped() {
    QFETCH(QString, what);
    Sites t;
    const netskim::sites::Request request =
        t.requestFor(what, FakeInstance::Answer::drip(head("image/png", 1 << 20), {}, true));
    Asker first;
    Asker second;
    t.ask(first, request);
    t.ask(second, request);
    QVERIFY(waitUntil([&] { return t.asked(what) == 1 && t.instance.connections() == 1; },
                      kWaitMs));
    first.connection.reset();
    second.connection.reset();
    QVERIFY(waitUntil([&] { return t.instance.connections() == 0; }, kWaitMs));
    QVERIFY(!first.answer && !second.answer);
  }
};

NETSKIM_TEST_MAIN(GatewaySitesTest)
#include "gateway_sites_tests.moc"
