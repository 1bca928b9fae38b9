// FindReplace removing "<b>" from a 1 MiB text with 20,000 occurrences, against one memmem
// pass that counts the same occurrences. The ratio of the two is printed at the end.
#include "net/find_replace.h"

#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <cstring>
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

size_t countWithMemmem(const std::string& text) {
  size_t count = 0;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (const void* hit = memmem(at, static_cast<size_t>(end - at), "<b>", 3)) {
    ++count;
    at = static_cast<const char*>(hit) + 3;
  }
  return count;
}

void BM_MemmemCount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(countWithMemmem(boldText()));
  state.counters["occurrences"] = static_cast<double>(countWithMemmem(boldText()));
}
BENCHMARK(BM_MemmemCount)->Unit(benchmark::kMicrosecond);

void BM_FindReplaceRemoveBold(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(netskim::FindReplace(boldText(), "<b>", ""));
}
BENCHMARK(BM_FindReplaceRemoveBold)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return netskim::bench::runWithRatio(argc, argv, "BM_MemmemCount", "BM_FindReplaceRemoveBold",
                                      "FindReplace remove <b> / memmem count", 2);
}
