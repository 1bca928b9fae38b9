#include "gateway/freed_memory.h"

#include <QTimer>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace netskim::gateway {

void giveBackFreedMemory() {
#if defined(__GLIBC__)
  static std::atomic<bool> asked{false};
  if (asked.exchange(true)) return;
  QTimer::singleShot(0, [] {
    asked = false;
    malloc_trim(0);
  });
#endif
}

}  // namespace netskim::gateway
