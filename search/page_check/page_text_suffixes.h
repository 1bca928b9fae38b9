// The keys of page text: each suffix of a stretch's own text that starts at a "<" has a key,
// taken once in the first pass, and the suffixes of one number of segments are grouped by key
// when a tag of that many segments first asks for them.
#pragma once

#include "search/page_check/page_text_hash.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace netskim::cleaning {

// The key of a piece of page text: a polynomial over its characters four at a time, its
// length first, in a base drawn per run, so that no page can make two texts share a key.
inline std::uint64_t keyOf(std::string_view text) {
  const std::uint64_t base = kBases.text;
  std::uint64_t key = text.size();
  std::size_t at = 0;
  for (; at + 4 <= text.size(); at += 4) {
    std::uint32_t chunk;
    std::memcpy(&chunk, text.data() + at, 4);
    key = addMod(mulMod(key, base), chunk);
  }
  std::uint32_t last = 0;
  if (at < text.size()) std::memcpy(&last, text.data() + at, text.size() - at);
  return addMod(mulMod(key, base), last);
}

// Calls emit(nth, key) for each "<" of `text` (which starts with one, the 0th), last to
// first, with the key of the suffix that starts there: of its segments, in another drawn
// base, cut to 32 bits (texts that share a key are told apart character by character where
// they are found). `opens` is left holding where each "<" stands.
using SuffixKey = std::uint32_t;

template <class Emit>
void forEachSuffixKey(std::string_view text, std::vector<Index>& opens, Emit emit) {
  opens.clear();
  for (std::size_t at = 0; at < text.size();) {
    opens.push_back(static_cast<Index>(at));
    const void* next = std::memchr(text.data() + at + 1, '<', text.size() - at - 1);
    if (!next) break;
    at = static_cast<std::size_t>(static_cast<const char*>(next) - text.data());
  }
  std::uint64_t key = 0;
  std::size_t end = text.size();
  for (std::size_t i = opens.size(); i-- > 0;) {
    key = addMod(mulMod(key, kBases.suffix), keyOf(text.substr(opens[i], end - opens[i])));
    emit(static_cast<Index>(i), static_cast<SuffixKey>(key));
    end = opens[i];
  }
}

// The suffixes of the stretches' own texts that start at a "<" and have one number of
// segments, grouped by key, each group a run of one array: a suffix is told by its stretch
// alone, the number of segments giving where it begins.
class OwnSuffixes {
 public:
  void reserve(std::size_t count) { added_.reserve(count); }
  void add(SuffixKey key, Index stretch) { added_.push_back({key, stretch}); }
  // Calls alone(stretch) for each suffix whose key no other has.
  template <class Alone>
  void build(Alone alone) {
    // Sized for the groups, not for every suffix: on a hostile page most suffixes share a
    // few keys. Their share is guessed from a sample, the table growing should it be short.
    std::size_t slots = 16;
    while (slots < 2 * guessGroups()) slots *= 2;
    slots_.assign(slots, Slot{});
    for (Added& a : added_) {
      a.key = groupOf(a.key, true);  // the key's place is taken by its group
      if (a.key == begin_.size()) begin_.push_back(0);
      ++begin_[a.key];
    }
    const std::size_t groups = begin_.size();
    end_.resize(groups);
    Index at = 0;
    for (std::size_t g = 0; g < groups; ++g) {
      end_[g] = at;
      at += begin_[g];
      begin_[g] = end_[g];
    }
    suffixes_.resize(added_.size());
    for (const Added& a : added_) {
      const auto group = static_cast<std::size_t>(a.key);
      const std::size_t next = group + 1 < groups ? begin_[group + 1] : added_.size();
      if (next - begin_[group] == 1) alone(a.stretch);
      suffixes_[end_[group]++] = a.stretch;
    }
    std::vector<Added>().swap(added_);
    // The guess may be far above what the groups need: the table is cut to them.
    std::size_t fit = 16;
    while (fit < 2 * std::size_t{groups_}) fit *= 2;
    if (fit < slots_.size()) rehash(fit);
  }
  // Calls visit(stretch) for each suffix under the key; those it returns true for are dropped.
  template <class Visit>
  void lookUp(SuffixKey key, Visit visit) {
    const Index group = groupOf(key, false);
    if (group == kNone) return;
    Index kept = begin_[group];
    for (Index i = begin_[group]; i < end_[group]; ++i) {
      const Index stretch = suffixes_[i];
      if (!visit(stretch)) suffixes_[kept++] = stretch;
    }
    end_[group] = kept;
  }

 private:
  struct Added {
    SuffixKey key;
    Index stretch;
  };
  struct Slot {
    SuffixKey key = 0;
    Index group = kNone;
  };
  // The key's group; a new one when `add` and the key has none, else kNone.
  Index groupOf(SuffixKey key, bool add) {
    const std::size_t mask = slots_.size() - 1;
    // Placed by a per-run draw, so that no page can crowd the table.
    for (std::size_t at = mix(key ^ kBases.row.a) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.group == kNone) {
        if (!add) return kNone;
        slot = {key, groups_++};
        const Index group = slot.group;
        if (2 * std::size_t{groups_} > slots_.size()) rehash(2 * slots_.size());
        return group;
      }
      if (slot.key == key) return slot.group;
    }
  }

  // How many groups the suffixes make, from as many distinct keys in an even sample of them.
  std::size_t guessGroups() const {
    constexpr std::size_t kSample = 1024;
    if (added_.size() <= kSample) return added_.size();
    std::vector<SuffixKey> sample;
    sample.reserve(kSample);
    const std::size_t step = added_.size() / kSample;
    for (std::size_t i = 0; i < kSample; ++i) sample.push_back(added_[i * step].key);
    std::sort(sample.begin(), sample.end());
    const auto distinct =
        static_cast<std::size_t>(std::unique(sample.begin(), sample.end()) - sample.begin());
    return added_.size() / kSample * distinct;
  }
  // The table made anew for `slots` slots.
  void rehash(std::size_t slots) {
    std::vector<Slot> old(slots);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.group == kNone) continue;
      std::size_t at = mix(slot.key ^ kBases.row.a) & mask;
      while (slots_[at].group != kNone) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  std::vector<Added> added_;
  std::vector<Slot> slots_;
  Index groups_ = 0;
  std::vector<Index> begin_;  // by group: where its run begins
  std::vector<Index> end_;    // and where what is left of it ends
  std::vector<Index> suffixes_;
};

}  // namespace netskim::cleaning
