// Feeds arbitrary bytes to the search history's reader: whatever a file holds reads within
// its bounds, as entries the history would have taken, and reads back the same once written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/search_history.h"

namespace {

using namespace netskim;

void check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SearchHistory read = parseSearchHistory(text);
  check(read.boxes.size() <= SearchHistory::kBoxes);
  for (const SearchHistory::Box& box : read.boxes) {
    check(box.entries.size() <= SearchHistory::kEntriesPerBox);
    // Each entry is one add() would take.
    for (const std::string& entry : box.entries) {
      SearchHistory alone;
      check(alone.add(box.name, entry));
    }
  }
  // What is written reads back as it was, and is written the same again.
  const std::string written = formatSearchHistory(read);
  const SearchHistory back = parseSearchHistory(written);
  check(back.keeping == read.keeping);
  check(formatSearchHistory(back) == written);
  for (const SearchHistory::Box& box : read.boxes) check(back.entries(box.name) == box.entries);
  return 0;
}
