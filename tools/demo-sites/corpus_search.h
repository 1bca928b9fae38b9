#pragma once
// Finding corpus entries for search words, as the demo web search does.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-sites/corpus.h"

namespace netskim::demo {


// True when every word occurs, ignoring ASCII letter case, in the entry's name or description.
// No words: no match, as a search engine finds nothing for an empty query.
bool matchesAllWords(const Entry& entry, const std::vector<std::string>& words);

// The matching entries in corpus order.
std::vector<Entry> searchCorpus(const Corpus& corpus, const std::vector<std::string>& words);

// The same for the raw "q=" value of a request ("debian+tools").
std::vector<Entry> searchCorpus(const Corpus& corpus, std::string_view q);

// One result page of the matches: the `count` matches from the `first` on (from 0), fewer at
// the end; none when `first` is at or beyond the last.
std::vector<Entry> matchesFrom(const std::vector<Entry>& found, std::size_t first,
                               std::size_t count);

// The first entry named exactly `name` (letter case counts), or null.
const Entry* findEntry(const Corpus& corpus, std::string_view name);

}  // namespace netskim::demo
