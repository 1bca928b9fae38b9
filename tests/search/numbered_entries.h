#pragma once
// Entries for the demo sites' page generators, numbered from 1: "NAME1" at http://NAME1.test/,
// "NOUN number 1", and so on.

#include "tools/demo-sites/corpus.h"

#include <string>
#include <string_view>
#include <vector>

namespace netskim::fixtures {

inline std::vector<demo::Entry> numberedEntries(std::string_view name, std::string_view noun,
                                                int count) {
  std::vector<demo::Entry> rows;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({std::string(name) + n, "http://" + std::string(name) + n + ".test/",
                    std::string(noun) + " number " + n});
  }
  return rows;
}

}  // namespace netskim::fixtures
