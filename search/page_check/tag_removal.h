// The removal of every tag as the literal repetition would, round after round, each round
// taking every occurrence of the front's tag: what it keeps of the page, its stretches, the
// round (tag_removal_round.cpp) and the trie of joined stretches (segment_trie*.cpp). How it
// works, and why it costs what it does: cleaning.md.
#pragma once

#include "search/page_check/page_text_hash.h"
#include "search/page_check/page_text_segments.h"
#include "search/page_check/page_text_suffixes.h"
#include "search/page_check/page_text_tables.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace netskim::cleaning {

// Below the first few levels (where a stretch is placed by following its segments one by
// one), each node is found, by the fingerprint of its path so far, at one depth of its edge:
// the one in (parent's depth, its depth] with the most trailing zero bits.
constexpr Index kWalked = 16;

// The rows, in blocks of their own: no copy of them all as they grow in number, and no room
// lost at the end of a block. (The trie's nodes and the `Joined` stay in vectors: walks read
// them more often than rows, and a block's extra load costs more than their room.)
template <class Item>
class BlockStore {
 public:
  Item& operator[](Index i) { return blocks_[i / kPerBlock][i % kPerBlock]; }
  const Item& operator[](Index i) const { return blocks_[i / kPerBlock][i % kPerBlock]; }
  Index size() const { return size_; }
  void emplace_back() {
    if (size_ % kPerBlock == 0) blocks_.push_back(std::make_unique<Item[]>(kPerBlock));
    ++size_;
  }

 private:
  static constexpr Index kPerBlock = 256;
  std::vector<std::unique_ptr<Item[]>> blocks_;
  Index size_ = 0;
};

class TagRemoval {
 public:
  // For a page below 2 GiB (a stretch's word keeps one bit for whether it is alive).
  TagRemoval(std::string_view text, const std::atomic<bool>& stop);
  // Empty when stopped.
  std::string run();

 private:
  // Looked at between rounds and every few thousand steps of the long loops; once it is
  // set, the work breaks off wherever it is and its state is only destroyed.
  bool stopped() const { return stop_.load(std::memory_order_relaxed); }
  static constexpr Index kStepsBetweenLooks = 4096;

  // What a stretch that text with a "<" has joined needs beyond what every stretch has
  // (most never get one): its row, and its place in the trie.
  struct Joined {
    Index row = kNone;         // its segments
    Index node = kNone;        // where it ends in the trie, if it is in it
    Index prevAtNode = kNone;  // the stretches that end there with it
    Index nextAtNode = kNone;
  };
  // A stretch the round found ending with the tag, and where the tag begins in its own text
  // (when it has no row).
  struct Found {
    Index stretch;
    Index tagOpen;
    bool operator<(const Found& other) const { return stretch < other.stretch; }
  };
  // A trie node: the path from the root to it is the first `depth` segments of every stretch
  // in its subtree; `rep` is one of them, alive, whose row spells the path.
  struct Node {
    Index parent = kNone;
    Index depth = 0;
    Index rep = kNone;
    Index firstChild = kNone;
    Index prevSibling = kNone;
    Index nextSibling = kNone;
    Index stretches = kNone;   // those that end here
    std::uint32_t symbol = 0;  // of the first segment of the edge into it
    std::uint32_t handle = 0;  // its key among the handles
    bool handled = false;      // whether it has one (see setHandle)
    Fingerprint path;          // of its whole path
  };

  // Just past a stretch's ">" (not the tail's).
  Index endOf(Index stretch) const { return kept_[stretch + 1].start; }
  // What is kept of the page: of each stretch's own text (the tail's too) always a prefix,
  // as every removal takes the end of a stretch's text.
  Index nextKept(Index stretch);  // the first at or after it that keeps something
  // The last stretch at or before `last` whose own text begins at or before `position`.
  Index stretchHolding(Index position, Index last) const;
  void removeText(Index from, Index stretch);  // from `from` to the end of `stretch`
  // Calls each(piece) for what is kept from the start of `stretch`'s own text up to `end`.
  template <class Each>
  void forEachKept(Index stretch, Index end, Each each);
  Fingerprint fingerprintOf(Index from, Index to) const;

  // Stretches.
  // How many "<" the page holds before `position`.
  Index opensBefore(Index position) const {
    const std::uint64_t below = (std::uint64_t{1} << (position & 63)) - 1;
    return openRank_[position >> 6] + onesIn(openBits_[position >> 6] & below);
  }
  // How many "<" a stretch's own text holds (none counted for the tail's).
  Index opensOf(Index stretch) const {
    if (stretch == tail_) return 0;
    return opensBefore(endOf(stretch)) - opensBefore(kept_[stretch].start);
  }
  // The key of the suffix of a stretch's own text with `segments` segments.
  SuffixKey suffixKey(Index stretch, Index segments) const {
    return suffixKeys_[opensBefore(endOf(stretch)) - segments];
  }
  // Of a live stretch (its own text is whole); kNone when it has none.
  Index firstOpenOf(Index stretch) const;
  bool live(Index stretch) const { return !(state_[stretch] & kDead); }
  Index nextLive(Index stretch);  // the first live one at or after it
  Index rowIndex(Index stretch) const {
    return state_[stretch] >= kNotJoined ? kNone : joined_[state_[stretch]].row;
  }
  void setRow(Index stretch, Index row);
  Index nodeOf(Index stretch) const {
    return state_[stretch] >= kNotJoined ? kNone : joined_[state_[stretch]].node;
  }
  Joined& joined(Index stretch) { return joined_[state_[stretch]]; }
  void unlink(Index stretch);
  bool nextFront();
  Index newRow();
  void freeRow(Index row);
  SegmentRow& rowOf(Index stretch) { return rows_[rowIndex(stretch)]; }
  Index ownRow(Index stretch, Index end, Index more = 0);

  // The round.
  void round();
  OwnSuffixes& level(Index segments);
  void findByOwnText();
  const SegmentRow& tagRow();
  const Fingerprint& tagFingerprint();
  bool endsWithTag(Index stretch);
  void join(Index into, Index leftover, Index boundary);
  Index removeTag(Index stretch, Index tagOpen);

  // The trie.
  const SegmentRow& pathOf(Index node) const { return rows_[rowIndex(nodes_[node].rep)]; }
  bool agrees(Index node, const SegmentRow& row, Index count) const {
    if (count == nodes_[node].depth) return nodes_[node].path == row.prefix(count);
    return pathOf(node).prefix(count) == row.prefix(count);
  }
  static std::uint32_t childKey(Index parent, std::uint32_t symbol) {
    return static_cast<std::uint32_t>(
        mix(symbol ^ (std::uint64_t{parent} * 0x9e3779b97f4a7c15ull)) >> 32);
  }
  static std::uint32_t handleKey(Fingerprint path, Index depth) {
    return static_cast<std::uint32_t>(
        mix(path.a ^ (path.b << 7) ^ (std::uint64_t{depth} * 0xc4ceb9fe1a85ec53ull)) >> 32);
  }
  Index newNode(Index parent, Index depth, Index rep, std::uint32_t symbol, Fingerprint path);
  void freeNode(Index node);
  void linkChild(Index parent, Index child);
  void unlinkChild(Index child);
  void setHandle(Index node);
  void clearHandle(Index node);
  Index childAlong(Index node, const SegmentRow& row);
  void addStretchAt(Index stretch, Index node);
  void removeStretchFromNode(Index stretch);
  void walkTag();
  void takeSubtree(Index node);
  void tidy(Index node);
  void tidyPath();
  Index split(Index node, Index depth, Fingerprint path);
  Index commonDepth(Index node, const SegmentRow& row, Index agree, Index differ) const;
  void place(Index stretch, Index node, Index depth);
  bool placeOnEdge(Index stretch, Index node, Index agreed);
  void insert(Index stretch, Index from);

  std::string_view text_;
  Index size_;
  const std::atomic<bool>& stop_;
  struct Kept {
    Index start;  // of its own text
    // Of what is kept of it; once it keeps nothing, kEmpty and a link of a union-find to the
    // next stretch that keeps something.
    Index end;
  };
  static constexpr Index kEmpty = Index{1} << 31;
  std::vector<Kept> kept_;  // by stretch
  // By stretch, one word (there are as many of them as stretches): while it is alive (not
  // taken by a tag, nor passed by the front) its Joined, kNotJoined until text joins it; once
  // dead, kDead and a link of a union-find to the next live one.
  static constexpr Index kDead = Index{1} << 31;
  static constexpr Index kNotJoined = kDead - 1;
  std::vector<Index> state_;
  std::vector<Joined> joined_;
  std::vector<Index> freeJoined_;
  std::vector<bool> alone_;   // by stretch: its own text from its first "<" has a key no
                              // other shares
  Index tail_;
  Index first_ = 0;           // no live stretch before it
  Index front_ = kNone;
  BlockStore<SegmentRow> rows_;
  std::vector<Index> freeRows_;

  // The "<" of the page, a bit each, and how many stand before each word of bits.
  std::vector<std::uint64_t> openBits_;
  std::vector<Index> openRank_;
  // The suffixes of the stretches' own texts that start at a "<", one for each "<" but the
  // tail's, by the rank of their "<" in the page: the one of d segments of
  // stretch i at opensBefore(endOf(i)) - d. Those of d segments are grouped by key, for every
  // stretch with at least d, when a tag of d segments first needs them.
  std::vector<SuffixKey> suffixKeys_;
  Index fewFrom_ = 1;           // the fewest "<" of the stretches in byOpens_
  std::vector<Index> byOpens_;   // the stretches with at least that many, the most first
  std::vector<Index> atLeast_;   // atLeast_[d]: how many have at least d
  std::vector<std::unique_ptr<OwnSuffixes>> levels_;

  std::vector<Node> nodes_;   // [0] is the root
  std::vector<Index> freeNodes_;
  HashIndex children_;
  HashIndex handles_;

  // The round's tag and what it found.
  Index round_ = 0;
  std::string_view tagText_;
  std::string tagBuffer_;
  Index tagSegments_ = 0;
  Index tagRow_ = kNone;       // the front's row, or one made for the round
  bool tagRowOwned_ = false;
  bool tagFingerprintKnown_ = false;
  Fingerprint tagFingerprint_;
  std::vector<Found> found_;
  std::vector<Index> moved_;  // joined stretches to place anew in the trie
  std::vector<Index> path_;   // the trie nodes along the tag's path
  std::vector<Index> scratch_;
};

template <class Each>
void TagRemoval::forEachKept(Index stretch, Index end, Each each) {
  for (Index s = nextKept(stretch); kept_[s].start < end; s = nextKept(s + 1)) {
    each(text_.substr(kept_[s].start, std::min(kept_[s].end, end) - kept_[s].start));
    if (s == tail_) return;
  }
}

}  // namespace netskim::cleaning
