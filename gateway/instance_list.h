#pragma once
// The instances a search may go to, in the user's order: a search goes to the first that
// answers, and one that failed is passed over for the next five minutes (asked only when all
// the others fail), so that a dead or rate-limited instance does not cost every search its
// time.

#include <QUrl>

#include <cstddef>
#include <functional>
#include <vector>

namespace netskim::gateway {

class InstanceList {
 public:
  static constexpr long long kSkippedMs = 5 * 60 * 1000;
  // Milliseconds on a clock that does not go back; tests give one they move.
  using Clock = std::function<long long()>;

  explicit InstanceList(std::vector<QUrl> instances);

  const std::vector<QUrl>& instances() const { return instances_; }
  std::size_t size() const { return instances_.size(); }
  const QUrl& at(std::size_t index) const { return instances_.at(index); }
  void setClock(Clock clock) { clock_ = std::move(clock); }
  const Clock& clock() const { return clock_; }

  // The instances to ask, by index, in order: those not skipped now, then those skipped, as
  // a last resort rather than no answer.
  std::vector<std::size_t> order() const;
  // `index` failed now: it is skipped for kSkippedMs.
  void failed(std::size_t index);
  // `index` answered: it is asked in its turn again.
  void answered(std::size_t index);

 private:
  std::vector<QUrl> instances_;
  std::vector<long long> failedAt_;  // per instance; negative: not failed
  Clock clock_;
};

}  // namespace netskim::gateway
