/*
 * Keeps the time each instance last failed and works out the order from it whenever it is asked
 * for, so that nothing has to run when a skip ends.
 */
#include "gateway/instance_list.h"

#include <chrono>

namespace netskim::gateway {
namespace {

long long steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

InstanceList::InstanceList(std::vector<QUrl> instances)
    : instances_(std::move(instances)), failedAt_(instances_.size(), -1), clock_(steadyMs) {}

std::vector<std::size_t> InstanceList::order() const {
  const long long now = clock_();
  std::vector<std::size_t> asked;
  std::vector<std::size_t> skipped;
  for (std::size_t i = 0; i < instances_.size(); ++i) {
    // An instance that failed at 1000 is skipped up to 300999 and asked in its turn again from
    // 301000.
    const bool skip = failedAt_[i] >= 0 && now - failedAt_[i] < kSkippedMs;
    (skip ? skipped : asked).push_back(i);
  }
  asked.insert(asked.end(), skipped.begin(), skipped.end());
  return asked;
}

void InstanceList::failed(std::size_t index) { failedAt_.at(index) = clock_(); }

void InstanceList::answered(std::size_t index) { failedAt_.at(index) = -1; }

}  // namespace netskim::gateway
