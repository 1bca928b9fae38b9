// replaceUntilSettled removing "<b>" from a 1 MiB text with 20,000 occurrences, against the plain
// one-pass removal of the same occurrences (std::string_view::find in a loop, the slices
// between them appended to a reserved string; see baselines.h). No "<b>" comes together after
// a removal in this text, so both give the same string, which main checks before timing. The
// ratio of the two is printed at the end.
#include "search/find_replace.h"

#include "baselines.h"
#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

namespace {

const std::string& boldText() {
  static const std::string text = [] {
    const size_t size = 1 << 20;
    const size_t occurrences = 20000;
    std::string t;
    t.reserve(size);
    const size_t gap = size / occurrences - 3;
    for (size_t i = 0; i < occurrences; ++i) {
      t.append("<b>");
      for (size_t j = 0; j < gap; ++j) t.push_back(static_cast<char>('a' + (i + j) % 26));
    }
    t.resize(size, 'z');
    return t;
  }();
  return text;
}

void BM_RemoveWithFind(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(netskim::bench::removeWithFind(boldText(), "<b>"));
  state.counters["occurrences"] =
      static_cast<double>(netskim::bench::countWithFind(boldText(), "<b>"));
}
BENCHMARK(BM_RemoveWithFind)->Unit(benchmark::kMicrosecond);

void BM_ReplaceUntilSettledRemoveBold(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(netskim::replaceUntilSettled(boldText(), "<b>", ""));
}
BENCHMARK(BM_ReplaceUntilSettledRemoveBold)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (netskim::replaceUntilSettled(boldText(), "<b>", "") !=
      netskim::bench::removeWithFind(boldText(), "<b>")) {
    std::cerr << "replaceUntilSettled and the plain removal disagree on the benchmark text\n";
    return 1;
  }
  return netskim::bench::runWithRatio(argc, argv, "BM_RemoveWithFind",
                                      "BM_ReplaceUntilSettledRemoveBold",
                                      "replaceUntilSettled remove <b> / plain find removal", 1.3);
}
