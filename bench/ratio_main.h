#pragma once
// Every benchmark here times one piece of work against a plain baseline pass over the same
// bytes in the same run (the passes are in baselines.h), and prints the ratio of the two
// after the usual table.

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace netskim::bench {

// Prints the usual table (only the aggregates when a benchmark is repeated) and keeps, for
// the baseline and the measured benchmark, the fastest repetition. The ratio is taken
// between those: on a shared machine other work only ever adds time, so the fastest
// repetition is the one nearest what the code itself costs, and a median still moves with
// however busy the machine was during half of the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string baseline, std::string measured)
      : baselineName_(std::move(baseline)), measuredName_(std::move(measured)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        keepFastest(run);
        if (run.repetitions > 1) continue;  // shown through the aggregates that follow
      }
      shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }
  double ratio() const { return baseline_ > 0 ? measured_ / baseline_ : 0; }

 private:
  void keepFastest(const Run& run) {
    const double perIteration = run.GetAdjustedRealTime();
    const std::string name = run.benchmark_name();
    for (auto [prefix, fastest] : {std::pair{&baselineName_, &baseline_},
                                   std::pair{&measuredName_, &measured_}}) {
      if (name.rfind(*prefix, 0) == 0 && (*fastest == 0 || perIteration < *fastest))
        *fastest = perIteration;
    }
  }

  std::string baselineName_;
  std::string measuredName_;
  double baseline_ = 0;  // fastest repetition, time per iteration
  double measured_ = 0;
};

// Runs the registered benchmarks and prints "<label>: <ratio>x (aim: at most <aim>x)".
// Unless told otherwise on the command line, each benchmark is repeated, the repetitions of
// the two interleaved at random, so that the machine's speed drifting over a run (other
// builds, other guests) falls on both alike.
inline int runWithRatio(int argc, char** argv, const std::string& baseline,
                        const std::string& measured, const std::string& label, double aim) {
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=10";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  // Flags given later win, so these go before the caller's own.
  args.insert(args.begin() + (argc > 0 ? 1 : 0), {repetitions, interleaving});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter(baseline, measured);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout << label << ": " << reporter.ratio() << "x (aim: at most " << aim << "x)\n";
  benchmark::Shutdown();
  return 0;
}

}  // namespace netskim::bench
