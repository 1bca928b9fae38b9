#pragma once
// What a tab's page shows of a search: a slice of the instance's results.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gateway/gateway_fault.h"
#include "gateway/instance_answer.h"

namespace netskim::gateway {

// What the instance told of a search beside its results: the engines that did not answer for
// any of its pages read so far, and the corrections, suggestions and answer of its first page.
struct InstanceNotes {
  static constexpr std::size_t kMaxEngines = 50;
  std::vector<std::string> unresponsiveEngines;
  std::vector<std::string> corrections;
  std::vector<std::string> suggestions;
  std::string answer;
  std::string answerLink;
};

struct ResultSlice {
  // The results asked for, fewer at the end: the search's own, not copies.
  std::vector<std::shared_ptr<const InstanceResult>> results;
  std::optional<long long> numberOfResults;  // the instance's estimate, when it gives one
  bool mayHaveMore = false;                  // results may follow the slice
  // How far the next request for the search can read: the results at hand and those of the
  // instance's pages it may read on to. None: as far as results come.
  std::optional<long long> reachable;
  // Why the instance's answer could not be used, when no results came of it; empty otherwise.
  GatewayFault fault;
  InstanceNotes notes;
  double seconds = 0;  // the time this request took
};

// `results` as a slice holds them, for pages written from results at hand.
inline std::vector<std::shared_ptr<const InstanceResult>> sharedResults(
    std::vector<InstanceResult> results) {
  std::vector<std::shared_ptr<const InstanceResult>> shared;
  shared.reserve(results.size());
  for (InstanceResult& result : results) {
    shared.push_back(std::make_shared<const InstanceResult>(std::move(result)));
  }
  return shared;
}

}  // namespace netskim::gateway
