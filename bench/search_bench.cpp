// A web search in the real main window, from Enter in the keyword box to the rows in the
// result list, against curl fetching the same page from the same loopback server
// (`curl -s -o /dev/null`, its process start included: a user waits for that too). The
// window is the one the tests build, with fakes at its seams, and stays hidden as theirs
// does, so that what is timed is the exchange, the parser and the rows, not the painting of
// an offscreen window. Pages of 100 KiB, 1 MiB and 10 MiB, each search and each fetch
// repeated, in turns; the ratios are taken between the fastest of each and between the
// medians. On a real display, run it with DISPLAY and QT_QPA_PLATFORM=xcb set, and --shown.
//
// Usage: search_bench [--rounds=N] [--shown] [--searches-only]
// --shown shows the window (offscreen), so that the repaints a search causes are timed too.
// --searches-only runs only the searches of the 1 MiB page, for a profiler to look at.
#include "command_line_option.h"
#include "named.h"
#include "page_server.h"
#include "run_until.h"
#include "search/web/web_search_page.h"
#include "test_window.h"
#include "ui/design_font.h"
#include "web_result_page.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace netskim;
using namespace netskim::bench;

namespace {

struct PageCase {
  const char* name;
  size_t bytes;
  std::vector<double> searchMs;
  std::vector<double> curlMs;
};

// Lets the window finish what earlier work left for the event loop (the repaint of the
// rows last listed, the curl process's end), so that none of it falls into the next search.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::optional<double> search(WebSearchPage& web) {
  // Found before the clock starts, by the names the program gives them.
  auto* keywordBox = test::named<QLineEdit>(&web, "Text1");
  const auto* results = test::named<QTreeWidget>(&web, "ListView1");
  keywordBox->setText(QStringLiteral("keyword"));
  settle();
  QElapsedTimer clock;
  clock.start();
  QTest::keyClick(keywordBox, Qt::Key_Return);
  if (!runUntil([&] { return results->topLevelItemCount() == kWebResultsPerPage; }))
    return std::nullopt;
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

std::optional<double> fetchWithCurl(const QString& address) {
  QProcess curl;
  QElapsedTimer clock;
  clock.start();
  curl.start(QStringLiteral("curl"), {"-s", "-o", "/dev/null", address});
  if (!curl.waitForFinished(60000) || curl.exitStatus() != QProcess::NormalExit ||
      curl.exitCode() != 0)
    return std::nullopt;
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

std::string httpResponse(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n" + body;
}

double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  QApplication::setFont(designFont());
  const int rounds =
      std::max(1, netskim::bench::numberOption(app.arguments(), "--rounds", 15));
  const bool shown = app.arguments().contains(QStringLiteral("--shown"));
  const bool searchesOnly = app.arguments().contains(QStringLiteral("--searches-only"));

  PageServer server;
  if (server.port() == 0) {
    std::fprintf(stderr, "search_bench: no loopback port\n");
    return 1;
  }
  test::TestWindow t;
  test::pointAtLoopback(t.endpoints, server.port());
  t.restart();
  if (shown) {
    t.window->show();
    if (!QTest::qWaitForWindowExposed(t.window.get())) return 1;
  }
  WebSearchPage& web = t.page<WebSearchPage>();
  // The address the web tab asks for, which curl asks for too.
  const QString address = QStringLiteral("http://127.0.0.1:%1/search?num=30&hl=en&q=keyword")
                              .arg(server.port());

  std::vector<PageCase> cases = {
      {"100 KiB", 100 << 10, {}, {}}, {"1 MiB", 1 << 20, {}, {}}, {"10 MiB", 10 << 20, {}, {}}};
  if (searchesOnly) {
    server.setResponse(httpResponse(paddedWebResultPage(cases[1].bytes)));
    for (int round = 0; round < rounds; ++round)
      if (!search(web)) return 1;
    return 0;
  }
  for (int round = 0; round < rounds; ++round) {
    for (PageCase& page : cases) {
      server.setResponse(httpResponse(paddedWebResultPage(page.bytes)));
      // Each goes first in every other round.
      for (int turn = 0; turn < 2; ++turn) {
        const bool curlsTurn = (round + turn) % 2 == 0;
        const std::optional<double> ms = curlsTurn ? fetchWithCurl(address) : search(web);
        if (!ms) {
          std::fprintf(stderr, "search_bench: %s of the %s page did not finish%s\n",
                       curlsTurn ? "curl's fetch" : "the search", page.name,
                       curlsTurn ? " (curl comes with scripts/setup)" : "");
          return 1;
        }
        (curlsTurn ? page.curlMs : page.searchMs).push_back(*ms);
      }
    }
  }

  std::printf("%-8s %22s %22s\n", "page", "search fastest/median", "curl fastest/median");
  for (const PageCase& page : cases)
    std::printf("%-8s %12.2f/%6.2f ms %12.2f/%6.2f ms\n", page.name, fastest(page.searchMs),
                median(page.searchMs), fastest(page.curlMs), median(page.curlMs));
  for (const PageCase& page : cases)
    std::printf("Web search of a %s page%s, Enter to rows listed / curl fetching it, process "
                "start included (fastest / median of %d): %.3gx / %.3gx (aim: at most 1.5x%s)\n",
                page.name, shown ? " in the shown window" : "", rounds,
                fastest(page.searchMs) / fastest(page.curlMs),
                median(page.searchMs) / median(page.curlMs),
                page.bytes >= (10 << 20) ? "; the median under 1x" : "");
  return 0;
}
