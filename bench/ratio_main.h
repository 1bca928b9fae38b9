#pragma once
// Every benchmark here times one piece of work against a plain baseline pass over the same
// bytes in the same run, and prints the ratio of the two after the usual table.

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

namespace netskim::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string baseline, std::string measured)
      : baselineName_(std::move(baseline)), measuredName_(std::move(measured)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const double perIteration = run.GetAdjustedRealTime();
      if (run.benchmark_name().rfind(baselineName_, 0) == 0) baseline_ = perIteration;
      if (run.benchmark_name().rfind(measuredName_, 0) == 0) measured_ = perIteration;
    }
  }
  double ratio() const { return baseline_ > 0 ? measured_ / baseline_ : 0; }

 private:
  std::string baselineName_;
  std::string measuredName_;
  double baseline_ = 0;
  double measured_ = 0;
};

// Runs the registered benchmarks and prints "<label>: <ratio>x (aim: at most <aim>x)".
inline int runWithRatio(int argc, char** argv, const std::string& baseline,
                        const std::string& measured, const std::string& label, double aim) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(baseline, measured);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout << label << ": " << reporter.ratio() << "x (aim: at most " << aim << "x)\n";
  benchmark::Shutdown();
  return 0;
}

}  // namespace netskim::bench
