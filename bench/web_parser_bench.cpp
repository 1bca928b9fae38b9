// The web results parser on a 30-result page padded to 1 MiB with snippet markup, against one
// std::string_view::find pass that counts the parser's result anchor "<p><a" in the same bytes
// (see baselines.h). The ratio of the two is printed at the end.
#include "search/web/web_results.h"

#include "baselines.h"
#include "ratio_main.h"
#include "web_result_page.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr size_t kPageSize = 1 << 20;

const std::string& resultPage() {
  static const std::string page = netskim::bench::paddedWebResultPage(kPageSize);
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
