#pragma once
// A small made-up corpus with counts that are easy to work out: 75 entries match "alpha",
// the 38 even ones also match "beta".

#include <cstdio>

#include "tools/demo-sites/corpus.h"

namespace netskim::demo::testing {

inline Corpus alphaBetaCorpus() {
  Corpus corpus;
  for (int i = 0; i < 75; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "pkg%02d", i);
    corpus.entries.push_back({name, "http://" + std::string(name) + ".example.org/",
                              "Alpha tool number " + std::to_string(i) +
                                  (i % 2 == 0 ? " with Beta" : "")});
  }
  return corpus;
}

}  // namespace netskim::demo::testing
