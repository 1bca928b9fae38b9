#include "tools/demo-sites/corpus.h"

#include <fstream>
#include <sstream>

namespace netskim::demo {
namespace {

// Splits one line at tabs into exactly three non-empty fields; false otherwise.
bool splitEntry(std::string_view line, Entry& entry) {
  const std::size_t first = line.find('\t');
  if (first == std::string_view::npos) return false;
  const std::size_t second = line.find('\t', first + 1);
  if (second == std::string_view::npos || line.find('\t', second + 1) != std::string_view::npos) {
    return false;
  }
  entry.name = line.substr(0, first);
  entry.address = line.substr(first + 1, second - first - 1);
  entry.description = line.substr(second + 1);
  return !entry.name.empty() && !entry.address.empty() && !entry.description.empty();
}

}  // namespace

Corpus parseCorpus(std::string_view text) {
  Corpus corpus;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    Entry entry;
    if (splitEntry(line, entry)) corpus.entries.push_back(std::move(entry));
  }
  return corpus;
}

Corpus loadCorpus(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return parseCorpus(text.str());
}

std::string bundledCorpusPath() { return NETSKIM_DEMO_CORPUS_PATH; }

const Corpus& bundledCorpus() {
  static const Corpus corpus = loadCorpus(bundledCorpusPath());
  return corpus;
}

}  // namespace netskim::demo
