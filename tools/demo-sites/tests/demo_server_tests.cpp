// The demo server against clients that hold its connections: it serves a bounded number, the
// one idle longest closed first, and a crowd of silent clients past its descriptors does not
// stop it answering.
#include "tools/demo-sites/demo_server.h"

#include <QProcess>

#include "ask_gateway.h"
#include "server_program.h"
#include "silent_clients.h"
#include "test_main.h"
#include "site-layouts/http_message.h"
#include "tools/demo-sites/plain_pages_site.h"

using namespace netskim;
using namespace netskim::test;

namespace {

constexpr int kWaitMs = 20000;

const QByteArray kUnfinished = "GET http://pages.demo.test/ HTTP/1.1\r\n";

}  // namespace

class DemoServerTest : public QObject {
  Q_OBJECT

 private slots:
  // Past its bound, a new connection waits until one has been idle for a second, then takes
  // its place: the one idle longest goes first; the server answers on.
  void servesAtMostSoManyConnections() {
    demo::SiteTable sites;
    sites.add(demo::kDefaultPagesHost,
              [](const sites::Request&) { return sites::httpResponse("<p>here</p>"); });
    demo::DemoServer server(std::move(sites));
    server.setMaxConnections(8);
    QVERIFY(server.listen(0));
    Clients clients;
    for (const int group : {8, 4}) {  // each group taken in before the next comes
      addClients(clients, server.port(), group, kUnfinished);
      QVERIFY(waitUntil(
          [&] {
            return allSettled(clients) &&
                   server.openConnections() == std::min<int>(clients.size(), 8);
          },
          kWaitMs));
    }
    QVERIFY(waitUntil([&] { return stillConnected(clients) == 8; }, kWaitMs));

    const QByteArray answer = askGateway(server.port(), "http://pages.demo.test/");
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
    QVERIFY(waitUntil([&] { return stillConnected(clients) == 7; }, kWaitMs));
  }

  // 100 silent connections to the program allowed 64 descriptors: it keeps its connections
  // within what it may open rather than failing each accept, and answers the next request.
  void aCrowdPastItsDescriptorsDoesNotStopIt() {
    ServerProgram server(64);
    server.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const quint16 serverPort = server.start(NETSKIM_DEMO_SITES_PROGRAM, {});
    QVERIFY(serverPort != 0);

    Clients clients;
    addClients(clients, serverPort, 100, kUnfinished);
    // Those the system holds for it count as connected until it takes them in.
    QVERIFY(waitUntil([&] { return allSettled(clients) && stillConnected(clients) < 64; },
                      kWaitMs));
    const QByteArray answer = askGateway(serverPort, "http://pages.demo.test/");
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
  }
};

NETSKIM_TEST_MAIN(DemoServerTest)
#include "demo_server_tests.moc"
