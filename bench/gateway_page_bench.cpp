// The gateway's work for one web tab request: a recorded answer of the instance (30 results)
// read and written as the web layout's page, against parsing the same JSON alone with Qt's
// reader, and against the faster of two plain counts of "\"url\"" in the same bytes, a
// std::string_view::find loop and a memmem loop (see baselines.h). The ratios are printed at
// the end. Beside them, the reading of a hostile answer as large as the gateway takes (8 MiB of
// 290,000 tiny results), which runs where the gateway runs: in the program, on its UI thread.
#include "gateway/gateway_pages.h"
#include "gateway/instance_answer.h"

#include "baselines.h"
#include "ratio_main.h"

#include <QFile>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const std::string& recordedAnswer() {
  static const std::string answer = [] {
    QFile file(QStringLiteral(NETSKIM_BENCH_PAGES "/instance-answer.json"));
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "gateway_page_bench: cannot read %s\n", qPrintable(file.fileName()));
      std::exit(1);
    }
    return file.readAll().toStdString();
  }();
  return answer;
}

std::string renderedPage() {
  using namespace netskim::gateway;
  ReadAnswer read = readInstanceAnswer(recordedAnswer());
  ResultSlice slice;
  slice.results = sharedResults(std::move(read.answer.results));
  slice.numberOfResults = read.answer.numberOfResults;
  slice.mayHaveMore = true;
  slice.seconds = 0.42;
  static const netskim::sites::SiteBrand brand{"Netskim Gateway", "Results from an instance."};
  return webPage(brand, slice, {"debian", "library"}, 0);
}

// 290,000 results of an address alone, just under the 8 MiB taken from an instance.
const std::string& hugeAnswer() {
  static const std::string answer = [] {
    std::string json = "{\"query\":\"x\",\"number_of_results\":29000000,\"results\":[";
    for (int i = 0; i < 290000; ++i) {
      if (i > 0) json += ',';
      json += "{\"url\":\"http://t/1-" + std::to_string(i) + "\"}";
    }
    return json + "],\"answers\":[]}";
  }();
  return answer;
}

void BM_ReadHugeAnswer(benchmark::State& state) {
  std::size_t kept = 0;
  for (auto _ : state) {
    const netskim::gateway::ReadAnswer read = netskim::gateway::readInstanceAnswer(hugeAnswer());
    kept = read.answer.results.size();
  }
  state.counters["answer bytes"] = static_cast<double>(hugeAnswer().size());
  state.counters["results kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_ReadHugeAnswer)->Unit(benchmark::kMillisecond);

void BM_ParseJsonAlone(benchmark::State& state) {
  const QByteArray bytes = QByteArray::fromStdString(recordedAnswer());
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
}
BENCHMARK(BM_ParseJsonAlone)->Unit(benchmark::kMicrosecond);

void BM_RenderWebPage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(renderedPage());
  state.counters["page bytes"] = static_cast<double>(renderedPage().size());
}
BENCHMARK(BM_RenderWebPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  netskim::bench::registerAnchorCounts(recordedAnswer, "\"url\"");
  return netskim::bench::runWithRatios(
      argc, argv,
      {{"BM_ParseJsonAlone", "BM_RenderWebPage",
        "Gateway web page from an instance answer / parsing its JSON alone", 2},
       {netskim::bench::kCountWithFind, "BM_RenderWebPage",
        "Gateway web page from an instance answer / plain \"url\" count", 0,
        netskim::bench::kCountWithMemmem}},
      0);
}
