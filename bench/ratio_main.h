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
  explicit RatioReporter(std::vector<std::string> names) : names_(std::move(names)) {
    fastest_.assign(names_.size(), 0);
  }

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
  // The fastest repetition of the benchmark whose name begins with `name`, per iteration.
  double fastest(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return fastest_[i];
    return 0;
  }

 private:
  void keepFastest(const Run& run) {
    const double perIteration = run.GetAdjustedRealTime();
    const std::string name = run.benchmark_name();
    for (size_t i = 0; i < names_.size(); ++i) {
      if (name.rfind(names_[i], 0) == 0 && (fastest_[i] == 0 || perIteration < fastest_[i]))
        fastest_[i] = perIteration;
    }
  }

  std::vector<std::string> names_;
  std::vector<double> fastest_;
};

// A measured benchmark, the baseline it is held against and the label of their ratio; `aim`
// when the pair has an aim of its own, 0 for the one given to runWithRatios (where 0 is none).
struct RatioPair {
  std::string baseline;
  std::string measured;
  std::string label;
  double aim = 0;
};

// Runs the registered benchmarks and prints "<label>: <ratio>x (aim: at most <aim>x)" for each
// pair. Unless told otherwise on the command line, each benchmark is repeated, the repetitions
// interleaved at random, so that the machine's speed drifting over a run (other builds, other
// guests) falls on all alike.
inline int runWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs,
                         double aim) {
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=10";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  // Flags given later win, so these go before the caller's own.
  args.insert(args.begin() + (argc > 0 ? 1 : 0), {repetitions, interleaving});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  std::vector<std::string> names;
  for (const RatioPair& pair : pairs) {
    names.push_back(pair.baseline);
    names.push_back(pair.measured);
  }
  RatioReporter reporter(names);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const RatioPair& pair : pairs) {
    const double baseline = reporter.fastest(pair.baseline);
    const double ratio = baseline > 0 ? reporter.fastest(pair.measured) / baseline : 0;
    const double pairAim = pair.aim > 0 ? pair.aim : aim;
    std::cout << pair.label << ": " << ratio << "x";
    if (pairAim > 0) std::cout << " (aim: at most " << pairAim << "x)";
    std::cout << "\n";
  }
  benchmark::Shutdown();
  return 0;
}

inline int runWithRatio(int argc, char** argv, const std::string& baseline,
                        const std::string& measured, const std::string& label, double aim) {
  return runWithRatios(argc, argv, {{baseline, measured, label}}, aim);
}

}  // namespace netskim::bench
