#pragma once
// The bundled corpus: the pages the demo web search knows, one line per page.

#include <string>
#include <string_view>
#include <vector>

namespace netskim::demo {

// One known page: a package's name, its home page and its one-line summary.
struct Entry {
  std::string name;
  std::string address;
  std::string description;
  bool operator==(const Entry&) const = default;
};

struct Corpus {
  std::vector<Entry> entries;
};

// Reads tab-separated lines "name<TAB>address<TAB>description". Blank lines, lines starting with
// "#" and lines without exactly three non-empty fields are skipped; a "\r" before the line end is
// dropped.
Corpus parseCorpus(std::string_view text);

// The corpus in the file at `path`; empty when the file cannot be read.
Corpus loadCorpus(const std::string& path);

// Where the corpus that ships with the demo sites lives (in the source tree).
std::string bundledCorpusPath();

// The bundled corpus, read once on first use.
const Corpus& bundledCorpus();

}  // namespace netskim::demo
