#pragma once
// Short ids for results whose addresses the gateway serves itself: the image tab's thumbnails
// and pictures, the download tab's program pages. The program asks for them by id later, so
// the most recent ones are kept; an id too old to be kept is not found.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tools/gateway/instance_answer.h"

namespace netskim::gateway {

class ResultIds {
 public:
  static constexpr std::size_t kKept = 4096;

  // A new id for `result`: digits only, so that it fits every layout as it is.
  std::string add(const InstanceResult& result);
  // The result of `id`, or null.
  const InstanceResult* find(std::string_view id) const;

 private:
  std::unordered_map<std::string, InstanceResult> results_;
  std::deque<std::string> order_;
  unsigned long long next_ = 1;
};

}  // namespace netskim::gateway
