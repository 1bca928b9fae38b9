#include "tools/gateway/result_ids.h"

namespace netskim::gateway {

std::string ResultIds::add(const InstanceResult& result) {
  std::string id = std::to_string(next_++);
  results_.emplace(id, result);
  order_.push_back(id);
  if (order_.size() > kKept) {
    results_.erase(order_.front());
    order_.pop_front();
  }
  return id;
}

const InstanceResult* ResultIds::find(std::string_view id) const {
  const auto found = results_.find(std::string(id));
  return found == results_.end() ? nullptr : &found->second;
}

}  // namespace netskim::gateway
