// The web results parser on a 30-result page padded to 1 MiB with snippet markup, against one
// std::string_view::find pass that counts the parser's result anchor "<p><a" in the same bytes
// (see baselines.h). The ratio of the two is printed at the end.
#include "search/web/web_results.h"

#include "baselines.h"
#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr size_t kPageSize = 1 << 20;
constexpr int kResults = 30;

// Markup of the kind that fills a result page between the links: tags every few words.
std::string snippet(int result, size_t size) {
  const std::string piece =
      "<font size=-1>Words from the page about <b>keyword</b> and more&nbsp;text, "
      "<br><span class=a>www.site" + std::to_string(result) +
      ".example/path/ - 12k - </span><nobr><a class=fl href=/search?q=cache:x>Cached</a>"
      "</nobr></font>\n";
  std::string text;
  while (text.size() + piece.size() <= size) text += piece;
  text.append(size - text.size(), ' ');
  return text;
}

const std::string& resultPage() {
  static const std::string page = [] {
    std::string text =
        "<html><head><title>keyword - Search</title></head><body>\n"
        "<table><tr><td>Results <b>1</b> - <b>30</b> of about <b>1,234,567</b>. "
        "Search took <b>0.27</b> seconds.</td></tr></table>\n";
    const std::string tail = "</body></html>\n";
    const size_t perResult = (kPageSize - text.size() - tail.size()) / kResults;
    for (int i = 0; i < kResults; ++i) {
      const std::string address = "http://www.site" + std::to_string(i) + ".example/page.html";
      const std::string entry =
          "<p><a href=" + (i % 2 ? address : "/url?sa=U&start=1&q=" + address + "&e=97") +
          ">A <b>keyword</b> page number " + std::to_string(i) + "</a><br>\n";
      text += entry + snippet(i, perResult - entry.size());
    }
    text.append(kPageSize - tail.size() - text.size(), ' ');
    return text + tail;
  }();
  return page;
}

constexpr std::string_view kResultAnchor = "<p><a";

void BM_CountWithFind(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(netskim::bench::countWithFind(resultPage(), kResultAnchor));
  state.counters["bytes"] = static_cast<double>(resultPage().size());
  state.counters["results"] =
      static_cast<double>(netskim::bench::countWithFind(resultPage(), kResultAnchor));
}
BENCHMARK(BM_CountWithFind)->Unit(benchmark::kMicrosecond);

void BM_ParseWebResults(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(netskim::parseWebResults(resultPage()));
  state.counters["rows"] = static_cast<double>(netskim::parseWebResults(resultPage()).rows.size());
}
BENCHMARK(BM_ParseWebResults)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return netskim::bench::runWithRatio(argc, argv, "BM_CountWithFind", "BM_ParseWebResults",
                                      "Web results parser / plain find count", 3);
}
