#pragma once
// What a tab's page shows of a search: a slice of the instance's results.

#include <optional>
#include <string>
#include <vector>

#include "tools/gateway/instance_answer.h"

namespace netskim::gateway {

struct ResultSlice {
  std::vector<InstanceResult> results;       // the results asked for; fewer at the end
  std::optional<long long> numberOfResults;  // the instance's estimate, when it gives one
  bool mayHaveMore = false;                  // results may follow the slice
  std::string fault;  // why the instance's answer could not be used; empty when it could
  double seconds = 0;  // the time this request took
};

}  // namespace netskim::gateway
