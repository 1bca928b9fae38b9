#pragma once
// Finding corpus entries for search words, as the demo web search does.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-sites/corpus.h"
#include "site-layouts/html_text.h"
#include "site-layouts/query_text.h"
#include "site-layouts/site_brand.h"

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

// Puts one result page of the search for the raw query value `q` into a site's view of its
// results: the search words, the `perPage` matches from the `first` on (from 0; none when
// `first` is at or beyond the last), the number of its first row and the count of all matches
// as the page writes it ("1,230"). The count of all matches.
template <typename ResultsView>
std::size_t showCorpusPage(ResultsView& view, const Corpus& corpus, std::string_view q,
                           std::size_t first, std::size_t perPage) {
  view.words = sites::queryWords(q);
  const std::vector<Entry> found = searchCorpus(corpus, view.words);
  view.rows = matchesFrom(found, first, perPage);
  view.firstNumber = static_cast<int>(first) + 1;
  view.countText = sites::withThousandsSeparators(static_cast<long long>(found.size()));
  return found.size();
}

// A site's layout for a view of its results, with what every result page writes above its
// results: the site's brand, the search words, the number of the first row and the count.
template <typename Layout, typename ResultsView>
Layout layoutFor(const ResultsView& view, const sites::SiteBrand& brand) {
  Layout layout;
  layout.brand = brand;
  layout.words = view.words;
  layout.firstNumber = view.firstNumber;
  layout.countText = view.countText;
  return layout;
}

// The first entry named exactly `name` (letter case counts), or null.
const Entry* findEntry(const Corpus& corpus, std::string_view name);

}  // namespace netskim::demo
