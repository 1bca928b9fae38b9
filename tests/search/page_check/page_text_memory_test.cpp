// The memory the page cleaning takes on a hostile page, counted by this program's own
// operator new: every byte asked for while the cleaning runs, at its peak. In an executable
// of its own, as the count covers everything the program allocates.
#include "search/page_check/page_text.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* counted(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  const std::size_t now = liveBytes += malloc_usable_size(p);
  for (std::size_t peak = peakBytes; now > peak && !peakBytes.compare_exchange_weak(peak, now);) {
  }
  return p;
}

void uncounted(void* p) {
  if (!p) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

namespace netskim {
namespace {

// Random "<>ab" text, the page that makes the cleaning keep the most for each character:
// its peak, the text it gives back included, stays within a small multiple of the page
// (12.3 bytes a character; 14.7 when a joined stretch's row kept the powers of its ends and
// rows grew twofold, 21 when each stretch kept seven words).
TEST(PageTextMemory, RandomTextTakesAFewBytesACharacter) {
  std::mt19937 random(20261221);
  std::string page(256 * 1024, ' ');
  for (char& c : page) c = "<>ab"[random() % 4];
  const std::size_t before = liveBytes;
  peakBytes = before;
  const std::string text = pageText(page);
  const double perCharacter = static_cast<double>(peakBytes - before) / page.size();
  EXPECT_FALSE(text.empty());
  EXPECT_LE(perCharacter, 13.0);
}

}  // namespace
}  // namespace netskim
