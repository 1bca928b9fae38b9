#pragma once
// The test of an instance that the Live Search dialog offers: one JSON search asked of it, and
// what came of it in words a user reads ("12 results: the instance answers", or why not).

#include <QString>
#include <QUrl>
#include <functional>

#include "gateway/fetcher.h"

namespace netskim::gateway {

struct InstanceCheck {
  bool answers = false;  // the instance gave the answer of a JSON search
  QString words;         // what was found, or why not
};

// The words searched for by the check.
inline constexpr const char* kCheckWords = "test";

// Asks `instance` for one JSON search through `fetcher` (its proxy and the addresses it may
// reach as they are) and calls `done` once, on this thread's event loop; `fetcher` outlives
// the check. A refusal through the proxy is told as the proxy's or as the instance's.
void checkInstance(const QUrl& instance, Fetcher& fetcher, const FetchLimits& limits,
                   std::function<void(InstanceCheck)> done);

}  // namespace netskim::gateway
