#include "search/page_check/page_text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

// How the literal repetition is computed without repeating it.
//
// Quotes gone, the text falls into stretches that each end at a ">" (the text after the last
// one is the tail). A tag holds no ">" before its end, so every occurrence of one is the end
// of a stretch, starting at one of the stretch's "<" (any of them: "<x>" in "<a <x>"). Taking
// an occurrence out joins what is left of the stretch to the next one; that can make the next
// stretch end with the tag, which is then taken as well, and so on. So removing every
// occurrence of the first tag T is: every stretch that ends with T at that moment, first to
// last, each with what the ones taken before it left, and each stretch that this brings to
// end with T. A stretch is read from its end as a row of segments, each from a "<" to the
// next (the nearest to its ">"); what stands before its first "<" is its head. Two ways find
// the stretches that end with T:
// - one made of page text alone, by the key of the suffix of its own text with as many
//   segments as T: the keys of every such suffix are taken once, and those of d segments are
//   grouped when a tag of d segments first asks for them;
// - one that text with a "<" has been joined to, by T's path in a compacted trie of the rows'
//   segment fingerprints: all of them that end with T are under the place where it ends.
// A join puts the leftover's row before the next stretch's own (its nearest segment and that
// stretch's head become one segment); the stretch then goes deeper in the trie.
//
// Why the work is O(n log n) for every page of n characters (expected: the tables are hash
// tables with keys drawn per run), and what each character costs:
// - the first pass reads each character a bounded number of times and takes one key for each
//   "<"; each group of keys is made once, from the stretches with that many "<";
// - every round takes at least T out of the page. Its lookups, the walk along T's path in the
//   trie, the check of each stretch found or brought to end with T, and the tidying of the
//   nodes along T's path (the only ones a stretch taken in the round can have served) cost
//   O(|T|) for each stretch taken, so each removed character pays for a bounded amount;
// - a segment is fingerprinted once, when its stretch is first joined to or cut by a tag
//   that leaves "<" behind; a join copies the shorter of the two rows into the longer, so a
//   segment is copied O(log n) times however far a leftover is carried; the head becomes part
//   of a segment, so it is read once;
// - a joined stretch finds its place in the trie by following its first segments, then by a
//   binary search over the depths of its path (one handle per edge, at the depth of the edge
//   with the most trailing zero bits), O(log n) however many branches it passes;
// - what is kept of each stretch's own text is always a prefix of it; removing text moves
//   the end of that prefix, skipping stretches with nothing left through a union-find.
// Memory is linear: seven 32-bit words for each stretch and two for each "<" (flat arrays),
// and, only for a stretch that text with a "<" has joined, its row (24 bytes a segment) and
// its trie nodes. On random "<>ab" text that is about 22 bytes a character at the peak.
//
// Fingerprints are two independent polynomial hashes modulo 2^61-1 with bases drawn once per
// run, so texts that differ are taken for equal with a chance of about 2^-100 per comparison;
// stretches found by their own text are compared character by character.

namespace netskim {
namespace {

using Index = std::uint32_t;
constexpr Index kNone = UINT32_MAX;

// The whole cleaning when no stretch holds two "<": then no leftover holds a "<", every tag is
// removed by its own text alone, and the result is the plain strip (every "<" up to the next
// ">" removed). False, with `out` half written, when some stretch holds two.
bool stripWhenEachStretchHasOneTag(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t from = 0;
  for (;;) {
    const void* lt = std::memchr(data + from, '<', size - from);
    if (!lt) break;
    const auto open = static_cast<std::size_t>(static_cast<const char*>(lt) - data);
    const void* gt = std::memchr(data + open + 1, '>', size - open - 1);
    if (!gt) break;
    const auto close = static_cast<std::size_t>(static_cast<const char*>(gt) - data);
    if (std::memchr(data + open + 1, '<', close - open - 1)) return false;
    out.append(data + from, open - from);
    from = close + 1;
  }
  out.append(data + from, size - from);
  return true;
}

// ---- Hashing ----

std::uint64_t mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdull;
  value ^= value >> 33;
  value *= 0xc4ceb9fe1a85ec53ull;
  return value ^ (value >> 33);
}

constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
__extension__ using Wide = unsigned __int128;

std::uint64_t mulMod(std::uint64_t a, std::uint64_t b) {
  const Wide product = static_cast<Wide>(a) * b;
  std::uint64_t r = (static_cast<std::uint64_t>(product) & kPrime) +
                    static_cast<std::uint64_t>(product >> 61);
  r = (r & kPrime) + (r >> 61);
  return r == kPrime ? 0 : r;
}
std::uint64_t addMod(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t r = a + b;
  return r >= kPrime ? r - kPrime : r;
}
std::uint64_t subMod(std::uint64_t a, std::uint64_t b) { return a >= b ? a - b : a + kPrime - b; }
std::uint64_t powMod(std::uint64_t base, std::uint64_t exponent) {
  std::uint64_t result = 1;
  for (; exponent; exponent >>= 1, base = mulMod(base, base))
    if (exponent & 1) result = mulMod(result, base);
  return result;
}

// Two hashes at once: of characters (a segment's text) or of segments (a row of them).
struct Fingerprint {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  bool operator==(const Fingerprint&) const = default;
};

Fingerprint add(Fingerprint x, Fingerprint y) { return {addMod(x.a, y.a), addMod(x.b, y.b)}; }
Fingerprint sub(Fingerprint x, Fingerprint y) { return {subMod(x.a, y.a), subMod(x.b, y.b)}; }
Fingerprint times(Fingerprint x, Fingerprint y) { return {mulMod(x.a, y.a), mulMod(x.b, y.b)}; }

// The bases, drawn once per run so that no page can be made to collide.
struct Bases {
  Fingerprint character;  // for a segment's characters
  Fingerprint row;        // for a row of segments
  Fingerprint rowInverse;
  std::uint64_t text;     // for the keys of page text, four characters at a time
  std::uint64_t suffix;   // for the keys of rows of them
};

Bases drawBases() {
  std::uint64_t seed;
  try {
    std::random_device device;
    seed = (std::uint64_t{device()} << 32) ^ device();
  } catch (...) {
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  std::mt19937_64 random(seed);
  const auto pick = [&] { return (1u << 20) + random() % (kPrime - (2u << 20)); };
  Bases b;
  b.character = {pick(), pick()};
  b.row = {pick(), pick()};
  b.rowInverse = {powMod(b.row.a, kPrime - 2), powMod(b.row.b, kPrime - 2)};
  b.text = pick();
  b.suffix = pick();
  return b;
}

// Drawn when the program starts, so that the hashing of every character reads them without
// asking whether they were drawn yet.
const Bases kBases = drawBases();

// row^i at [2i] and its inverse at [2i + 1], for i below 64.
const std::array<Fingerprint, 128> kRowPowers = [] {
  std::array<Fingerprint, 128> powers;
  Fingerprint up{1, 1};
  Fingerprint down{1, 1};
  for (std::size_t i = 0; i < 64; ++i) {
    powers[2 * i] = up;
    powers[2 * i + 1] = down;
    up = times(up, kBases.row);
    down = times(down, kBases.rowInverse);
  }
  return powers;
}();

// row^count, or its inverse.
Fingerprint rowPower(std::size_t count, bool inverse = false) {
  if (count < 64) return kRowPowers[2 * count + inverse];
  const Fingerprint& base = inverse ? kBases.rowInverse : kBases.row;
  return {powMod(base.a, count), powMod(base.b, count)};
}

Fingerprint withCharacter(Fingerprint fingerprint, char c) {
  const std::uint64_t value = static_cast<unsigned char>(c) + 1u;
  const Fingerprint& base = kBases.character;
  return {addMod(mulMod(fingerprint.a, base.a), value),
          addMod(mulMod(fingerprint.b, base.b), value)};
}

// The key of a piece of page text: a polynomial over its characters four at a time, its
// length first, in a base drawn per run, so that no page can make two texts share a key.
std::uint64_t keyOf(std::string_view text) {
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

// Calls emit(offset, key) for each "<" of `text` (which starts with one), last to first, with
// the key of the suffix that starts there: of its segments, in another drawn base, cut to 32
// bits (texts that share a key are told apart character by character where they are found).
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
    emit(opens[i], static_cast<SuffixKey>(key));
    end = opens[i];
  }
}

// ---- A stretch's segments, from its end ----

struct Segment {
  Index open;              // where its "<" stands in the page
  std::uint32_t symbol;    // of its characters' fingerprint (see symbolOf)
  Fingerprint before;      // running sum of the row up to it (see SegmentRow)
};

std::uint32_t symbolOf(Fingerprint text) {
  return static_cast<std::uint32_t>(mix(text.a * 0x9e3779b97f4a7c15ull ^ text.b) >> 32);
}

// The segments of a stretch from its end: at(0) ends with the stretch's ">". Segments are
// taken off at that end (a removal) and added at either end (a join), and the fingerprint of
// any first few is at hand: each segment at place v counts text * row^v, places running on
// past both ends of what was first stored, and each keeps the sum of those before it. A
// segment's own fingerprint is not kept: it is the difference of two sums over row^v.
class SegmentRow {
 public:
  // Empty, its room given back (a row that once grew long is not kept long for a short one).
  void reset() {
    std::vector<Segment>().swap(items_);
    begin_ = end_ = 0;
    sum_ = {};
    nearPower_ = nearInverse_ = farPower_ = {1, 1};
  }
  std::size_t size() const { return end_ - begin_; }
  bool empty() const { return begin_ == end_; }
  const Segment& at(std::size_t i) const { return items_[begin_ + i]; }

  // The fingerprint of the first `count` segments.
  Fingerprint prefix(std::size_t count) const {
    const Fingerprint upTo = begin_ + count < end_ ? items_[begin_ + count].before : sum_;
    return times(sub(upTo, beforeBegin()), nearInverse_);
  }
  // The fingerprint of the characters of at(0).
  Fingerprint nearestText() const { return prefix(1); }
  // The segments of `near` put nearer the stretch's end than all of these, its farthest next
  // to this row's nearest: their sums are those of `near` moved to their new places.
  void prependNear(const SegmentRow& near) {
    const std::size_t count = near.size();
    if (count == 0) return;
    if (begin_ < count) makeRoomNear(count);
    const Fingerprint after = beforeBegin();
    const Fingerprint nearPower = times(nearPower_, rowPower(count, true));
    const Fingerprint scale = times(nearPower, near.nearInverse_);
    for (std::size_t j = 0; j < count; ++j) {
      const Segment& segment = near.items_[near.begin_ + j];
      items_[begin_ - count + j] = {segment.open, segment.symbol,
                                    sub(after, times(sub(near.sum_, segment.before), scale))};
    }
    begin_ -= static_cast<Index>(count);
    nearPower_ = nearPower;
    nearInverse_ = times(nearInverse_, rowPower(count));
  }
  // The segments of `far` put further from the stretch's end than all of these.
  void appendFar(const SegmentRow& far) {
    const std::size_t count = far.size();
    if (count == 0) return;
    if (end_ + count > items_.size())
      items_.resize(std::max<std::size_t>(end_ + count, 2 * items_.size()));
    const Fingerprint scale = times(farPower_, far.nearInverse_);
    const Fingerprint base = far.beforeBegin();
    for (std::size_t j = 0; j < count; ++j) {
      const Segment& segment = far.items_[far.begin_ + j];
      items_[end_ + j] = {segment.open, segment.symbol,
                          add(sum_, times(sub(segment.before, base), scale))};
    }
    end_ += static_cast<Index>(count);
    sum_ = add(sum_, times(sub(far.sum_, base), scale));
    farPower_ = times(farPower_, times(far.farPower_, far.nearInverse_));
  }

  // Room for `count` segments in an empty row (most rows never grow).
  void reserve(std::size_t count) { items_.resize(count); }
  // A segment further from the stretch's end than all others.
  void pushFar(Index open, Fingerprint text) {
    if (end_ == items_.size()) items_.resize(std::max<std::size_t>(2, 2 * items_.size()));
    items_[end_++] = {open, symbolOf(text), sum_};
    sum_ = add(sum_, times(text, farPower_));
    farPower_ = times(farPower_, kBases.row);
  }
  // A segment nearer the stretch's end than all others.
  void pushNear(Index open, Fingerprint text) {
    if (begin_ == 0) makeRoomNear();
    const Fingerprint after = beforeBegin();
    nearPower_ = times(nearPower_, kBases.rowInverse);
    nearInverse_ = times(nearInverse_, kBases.row);
    items_[--begin_] = {open, symbolOf(text), sub(after, times(text, nearPower_))};
  }
  void dropNear(std::size_t count) {
    nearPower_ = times(nearPower_, rowPower(count));
    nearInverse_ = times(nearInverse_, rowPower(count, true));
    begin_ += static_cast<Index>(count);
  }

 private:
  Fingerprint beforeBegin() const { return begin_ < end_ ? items_[begin_].before : sum_; }
  void makeRoomNear(std::size_t atLeast = 2) {
    const std::size_t room = std::max(atLeast, size());
    std::vector<Segment> grown(room + end_);
    std::copy(items_.begin() + begin_, items_.begin() + end_, grown.begin() + room + begin_);
    items_.swap(grown);
    begin_ += static_cast<Index>(room);
    end_ += static_cast<Index>(room);
  }

  std::vector<Segment> items_;
  Index begin_ = 0;
  Index end_ = 0;
  Fingerprint sum_;
  Fingerprint nearPower_{1, 1};    // row^(place of at(0))
  Fingerprint nearInverse_{1, 1};  // its inverse
  Fingerprint farPower_{1, 1};     // row^(place after the last)
};

// ---- Hash tables ----

// Open addressing from 32-bit keys (already mixed) to indexes; a key may be stored with more
// than one value, and more than one key may share a value's bits, the caller telling the
// right one.
class HashIndex {
 public:
  HashIndex() : slots_(16) {}

  void insert(std::uint32_t key, Index value) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(key, value);
    ++count_;
  }
  // The first value stored under `key` that `accept` takes; kNone when none.
  template <class Accept>
  Index find(std::uint32_t key, Accept accept) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = key & mask; slots_[at].value != kNone; at = (at + 1) & mask)
      if (slots_[at].key == key && accept(slots_[at].value)) return slots_[at].value;
    return kNone;
  }
  void erase(std::uint32_t key, Index value) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = key & mask;
    for (; !(slots_[hole].key == key && slots_[hole].value == value); hole = (hole + 1) & mask)
      if (slots_[hole].value == kNone) return;
    // Later slots of the same run move back, so that no search stops short of them.
    for (std::size_t next = (hole + 1) & mask; slots_[next].value != kNone;
         next = (next + 1) & mask) {
      const std::size_t home = slots_[next].key & mask;
      if (((next - home) & mask) >= ((next - hole) & mask)) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = Slot{};
    --count_;
  }

 private:
  struct Slot {
    std::uint32_t key = 0;
    Index value = kNone;
  };
  void place(std::uint32_t key, Index value) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = key & mask;
    while (slots_[at].value != kNone) at = (at + 1) & mask;
    slots_[at] = {key, value};
  }
  void grow() {
    std::vector<Slot> old(2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.value != kNone) place(slot.key, slot.value);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// Lists threaded through a vector: `head` is the first member, each names its neighbours
// through `prev` and `next`.
template <class Member>
void pushFront(std::vector<Member>& members, Index& head, Index item, Index Member::*prev,
               Index Member::*next) {
  members[item].*prev = kNone;
  members[item].*next = head;
  if (head != kNone) members[head].*prev = item;
  head = item;
}

template <class Member>
void unlinkFrom(std::vector<Member>& members, Index& head, Index item, Index Member::*prev,
                Index Member::*next) {
  const Member& member = members[item];
  if (member.*prev == kNone) {
    head = member.*next;
  } else {
    members[member.*prev].*next = member.*next;
  }
  if (member.*next != kNone) members[member.*next].*prev = member.*prev;
}

// The number in (low, high] whose binary form ends in the most zeros.
Index twoFattest(Index low, Index high) {
  const int bit = 31 - __builtin_clz(low ^ high);
  return high & ~((Index{1} << bit) - 1);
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
        slot = {key, static_cast<Index>(keys_.size())};
        keys_.push_back(key);
        const Index group = slot.group;
        if (2 * keys_.size() > slots_.size()) rehash(2 * slots_.size());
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
    slots_.assign(slots, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t group = 0; group < keys_.size(); ++group) {
      const SuffixKey key = keys_[group];
      std::size_t at = mix(key ^ kBases.row.a) & mask;
      while (slots_[at].group != kNone) at = (at + 1) & mask;
      slots_[at] = {key, static_cast<Index>(group)};
    }
  }

  std::vector<Added> added_;
  std::vector<Slot> slots_;
  std::vector<SuffixKey> keys_;  // by group
  std::vector<Index> begin_;         // by group: where its run begins
  std::vector<Index> end_;           // and where what is left of it ends
  std::vector<Index> suffixes_;
};

// ---- The cleaning ----

class TagRemoval {
 public:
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
  Index prevKept(Index stretch);  // the last at or before it that does; kNone when none
  void removeText(Index from, Index stretch);  // from `from` to the end of `stretch`
  // Calls each(piece) for what is kept from the start of `stretch`'s own text up to `end`.
  template <class Each>
  void forEachKept(Index stretch, Index end, Each each);
  Fingerprint fingerprintOf(Index from, Index to) const;

  // Stretches.
  Index opensOf(Index stretch) const { return keys_[stretch + 1] - keys_[stretch]; }
  Index firstOpenOf(Index stretch) const {  // kNone when it has none
    return opensOf(stretch) == 0 ? kNone : suffixOpens_[keys_[stretch + 1] - 1];
  }
  bool live(Index stretch) const { return nextLive_[stretch] == stretch; }
  Index nextLive(Index stretch);  // the first live one at or after it
  Index rowIndex(Index stretch) const {
    return joinedOf_[stretch] == kNone ? kNone : joined_[joinedOf_[stretch]].row;
  }
  void setRow(Index stretch, Index row);
  Index nodeOf(Index stretch) const {
    return joinedOf_[stretch] == kNone ? kNone : joined_[joinedOf_[stretch]].node;
  }
  Joined& joined(Index stretch) { return joined_[joinedOf_[stretch]]; }
  void unlink(Index stretch);
  bool nextFront();
  Index newRow();
  void freeRow(Index row);
  SegmentRow& rowOf(Index stretch) { return rows_[rowIndex(stretch)]; }
  Index ownRow(Index stretch, Index end);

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
    Index end;    // of what is kept of it
  };
  std::vector<Kept> kept_;       // by stretch
  std::vector<Index> nextKept_;  // union-finds over stretches: nextKept_[i] == i while it
  std::vector<Index> prevKept_;  // keeps something
  // A union-find over stretches: nextLive_[i] == i while it is alive (not taken by a tag,
  // nor passed by the front).
  std::vector<Index> nextLive_;
  std::vector<Index> joinedOf_;  // by stretch: its Joined, kNone until text joins it
  std::vector<Joined> joined_;
  std::vector<Index> freeJoined_;
  std::vector<bool> alone_;   // by stretch: its own text from its first "<" has a key no
                              // other shares
  Index tail_;
  Index first_ = 0;           // no live stretch before it
  Index front_ = kNone;
  std::deque<SegmentRow> rows_;  // in blocks: no copy of them all as they grow in number
  std::vector<Index> freeRows_;

  // The suffixes of the stretches' own texts that start at a "<": for the one of d segments
  // of stretch i, its key at suffixKeys_[keys_[i] + d - 1] and where it begins at the same
  // place of suffixOpens_ (keys_[i + 1] - keys_[i] is how many "<" its own text holds).
  // Those of d segments are grouped by key, for every stretch with at least d, when a tag of
  // d segments first needs them.
  std::vector<Index> keys_;
  std::vector<SuffixKey> suffixKeys_;
  std::vector<Index> suffixOpens_;
  std::vector<Index> byOpens_;   // the stretches with a "<", the most first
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

TagRemoval::TagRemoval(std::string_view text, const std::atomic<bool>& stop)
    : text_(text), size_(static_cast<Index>(text.size())), stop_(stop) {
  Index count = 0;
  for (const char* at = text.data(); (at = static_cast<const char*>(
                                          std::memchr(at, '>', text.data() + size_ - at)));
       ++at)
    ++count;
  std::size_t opens = 0;
  for (const char* at = text.data(); (at = static_cast<const char*>(
                                          std::memchr(at, '<', text.data() + size_ - at)));
       ++at)
    ++opens;
  tail_ = count;
  nextKept_.resize(count + 1);
  for (Index i = 0; i <= count; ++i) nextKept_[i] = i;
  prevKept_ = nextKept_;
  nextLive_ = nextKept_;
  joinedOf_.assign(count + 1, kNone);
  alone_.assign(count + 1, false);

  // Each stretch, and the keys of every suffix of its own text that starts at a "<", in one
  // pass while its text is at hand.
  kept_.reserve(count + 1);
  suffixKeys_.reserve(opens);
  suffixOpens_.reserve(opens);
  keys_.assign(count + 2, 0);
  Index most = 0;
  Index from = 0;
  for (Index i = 0; i < count; ++i) {
    if (i % kStepsBetweenLooks == 0 && stopped()) return;
    const auto close = static_cast<Index>(
        static_cast<const char*>(std::memchr(text.data() + from, '>', size_ - from)) -
        text.data());
    kept_.push_back({from, close + 1});
    keys_[i] = static_cast<Index>(suffixKeys_.size());
    const void* lt = std::memchr(text.data() + from, '<', close - from);
    from = close + 1;
    if (!lt) continue;
    const auto firstOpen = static_cast<Index>(static_cast<const char*>(lt) - text.data());
    forEachSuffixKey(text.substr(firstOpen, from - firstOpen), scratch_,
                     [&](Index offset, SuffixKey key) {
                       suffixKeys_.push_back(key);
                       suffixOpens_.push_back(firstOpen + offset);
                     });
    most = std::max(most, static_cast<Index>(suffixKeys_.size()) - keys_[i]);
  }
  kept_.push_back({from, size_});
  keys_[count] = keys_[count + 1] = static_cast<Index>(suffixKeys_.size());
  // Sorted by how many "<" they hold, by counting.
  atLeast_.assign(most + 2, 0);
  for (Index i = 0; i < count; ++i) ++atLeast_[opensOf(i)];
  for (Index d = most; d-- > 1;) atLeast_[d] += atLeast_[d + 1];
  atLeast_[0] = 0;
  byOpens_.resize(most == 0 ? 0 : atLeast_[1]);
  {
    std::vector<Index> next(most + 2, 0);
    for (Index d = 1; d <= most; ++d) next[d] = atLeast_[d + 1];
    for (Index i = 0; i < count; ++i)
      if (opensOf(i) > 0) byOpens_[next[opensOf(i)]++] = i;
  }
  nodes_.emplace_back();  // the root
}

// The suffixes of `segments` segments, grouped by key, for every stretch with at least that
// many "<" that is alive and has not been joined to.
OwnSuffixes& TagRemoval::level(Index segments) {
  if (levels_.size() <= segments) levels_.resize(segments + 1);
  if (!levels_[segments]) {
    levels_[segments] = std::make_unique<OwnSuffixes>();
    OwnSuffixes& suffixes = *levels_[segments];
    // In the page's order, which is the order the stretches are found in.
    scratch_.assign(byOpens_.begin(), byOpens_.begin() + atLeast_[segments]);
    std::sort(scratch_.begin(), scratch_.end());
    suffixes.reserve(scratch_.size());
    for (const Index i : scratch_) {
      if (!live(i) || rowIndex(i) != kNone) continue;
      suffixes.add(suffixKeys_[keys_[i] + segments - 1], i);
    }
    suffixes.build([&](Index stretch) {
      if (opensOf(stretch) == segments) alone_[stretch] = true;
    });
  }
  return *levels_[segments];
}

// The root of `at` in a union-find whose roots point at themselves (or kNone past the first),
// with the path to it compressed.
Index rootOf(std::vector<Index>& links, Index at) {
  Index root = at;
  while (root != kNone && links[root] != root) root = links[root];
  while (at != root) {
    const Index up = links[at];
    links[at] = root;
    at = up;
  }
  return root;
}

Index TagRemoval::nextKept(Index stretch) { return rootOf(nextKept_, stretch); }

Index TagRemoval::prevKept(Index stretch) { return rootOf(prevKept_, stretch); }

// The text from `from` (kept) to the end of `stretch` goes: the end of the kept part of the
// stretch `from` is in, and the whole kept part of each after it.
void TagRemoval::removeText(Index from, Index stretch) {
  for (Index s = stretch;; s = prevKept(s - 1)) {
    Kept& kept = kept_[s];
    const bool partly = kept.start < from;
    kept.end = partly ? from : kept.start;
    if (!partly) {
      nextKept_[s] = s + 1;
      prevKept_[s] = s == 0 ? kNone : s - 1;
    }
    if (kept.start <= from) return;
  }
}

template <class Each>
void TagRemoval::forEachKept(Index stretch, Index end, Each each) {
  for (Index s = nextKept(stretch); kept_[s].start < end; s = nextKept(s + 1)) {
    each(text_.substr(kept_[s].start, std::min(kept_[s].end, end) - kept_[s].start));
    if (s == tail_) return;
  }
}

Fingerprint TagRemoval::fingerprintOf(Index from, Index to) const {
  Fingerprint fingerprint;
  for (Index at = from; at < to; ++at) fingerprint = withCharacter(fingerprint, text_[at]);
  return fingerprint;
}

Index TagRemoval::nextLive(Index stretch) { return rootOf(nextLive_, stretch); }

void TagRemoval::unlink(Index stretch) {
  nextLive_[stretch] = stretch + 1;
  const Index j = joinedOf_[stretch];
  if (j == kNone) return;
  joinedOf_[stretch] = kNone;
  joined_[j] = Joined{};
  freeJoined_.push_back(j);
}

void TagRemoval::setRow(Index stretch, Index row) {
  if (joinedOf_[stretch] == kNone) {
    if (row == kNone) return;
    if (freeJoined_.empty()) {
      joinedOf_[stretch] = static_cast<Index>(joined_.size());
      joined_.emplace_back();
    } else {
      joinedOf_[stretch] = freeJoined_.back();
      freeJoined_.pop_back();
    }
  }
  joined(stretch).row = row;
}

// The first live stretch with a "<" becomes the front; those before it are kept as they are,
// as nothing before them can change any more.
bool TagRemoval::nextFront() {
  for (first_ = nextLive(first_); first_ != tail_; first_ = nextLive(first_ + 1)) {
    if (rowIndex(first_) != kNone || opensOf(first_) != 0) {
      front_ = first_;
      return true;
    }
    unlink(first_);
  }
  return false;
}

Index TagRemoval::newRow() {
  if (freeRows_.empty()) {
    rows_.emplace_back();
    return static_cast<Index>(rows_.size() - 1);
  }
  const Index row = freeRows_.back();
  freeRows_.pop_back();
  return row;
}

void TagRemoval::freeRow(Index row) {
  rows_[row].reset();
  freeRows_.push_back(row);
}

// A row of the stretch's own segments whose "<" stands before `end`, the nearest of them
// ending there. Its own text is whole as long as it is alive.
Index TagRemoval::ownRow(Index stretch, Index end) {
  const Index row = newRow();
  scratch_.clear();
  for (Index at = firstOpenOf(stretch); at != kNone && at < end;) {
    scratch_.push_back(at);
    const void* next = std::memchr(text_.data() + at + 1, '<', end - at - 1);
    at = next ? static_cast<Index>(static_cast<const char*>(next) - text_.data()) : kNone;
  }
  SegmentRow& segments = rows_[row];
  segments.reserve(scratch_.size());
  Index segmentEnd = end;
  for (std::size_t i = scratch_.size(); i-- > 0;) {
    const Index open = scratch_[i];
    segments.pushFar(open, fingerprintOf(open, segmentEnd));
    segmentEnd = open;
  }
  return row;
}

std::string TagRemoval::run() {
  while (!stopped() && nextFront()) round();
  if (stopped()) return {};
  std::string text;
  text.reserve(size_);
  forEachKept(0, size_, [&](std::string_view piece) { text.append(piece); });
  return text;
}

// ---- The round ----

void TagRemoval::round() {
  ++round_;
  const Index frontRow = rowIndex(front_);
  // The tag: the front from its first "<" to its end.
  if (frontRow == kNone) {
    const Index firstOpen = firstOpenOf(front_);
    tagText_ = text_.substr(firstOpen, endOf(front_) - firstOpen);
  } else {
    // Gathered back from the front's own text to where its first "<" is kept.
    const Index open = rows_[frontRow].at(rows_[frontRow].size() - 1).open;
    scratch_.clear();
    for (Index s = front_;; s = prevKept(s - 1)) {
      scratch_.push_back(s);
      if (kept_[s].start <= open) break;
    }
    tagBuffer_.clear();
    for (std::size_t i = scratch_.size(); i-- > 0;) {
      const Kept& kept = kept_[scratch_[i]];
      const Index from = std::max(kept.start, open);
      tagBuffer_.append(text_.data() + from, kept.end - from);
    }
    tagText_ = tagBuffer_;
  }
  tagSegments_ = static_cast<Index>(std::count(tagText_.begin(), tagText_.end(), '<'));
  tagRow_ = kNone;
  tagFingerprintKnown_ = false;
  // A joined front's row goes with it when it is removed, first of all.
  if (frontRow != kNone) tagFingerprint();
  found_.clear();
  moved_.clear();
  path_.clear();

  findByOwnText();
  if (nodes_[0].firstChild != kNone) walkTag();
  if (std::none_of(found_.begin(), found_.end(),
                   [&](const Found& found) { return found.stretch == front_; })) {
    // The front always ends with its own tag; should a fingerprint have missed it, it still
    // goes, or the repetition would never end.
    if (nodeOf(front_) != kNone) removeStretchFromNode(front_);
    found_.push_back({front_, firstOpenOf(front_)});
  }
  if (!std::is_sorted(found_.begin(), found_.end())) std::sort(found_.begin(), found_.end());

  // First to last, each with what the ones before it left.
  for (std::size_t next = 0; next < found_.size();) {
    if (next % kStepsBetweenLooks == 0 && stopped()) return;
    Index stretch = found_[next].stretch;
    Index tagOpen = found_[next++].tagOpen;
    Index carried = kNone;  // a leftover with a "<" on its way into `stretch`
    Index carriedBoundary = 0;  // the stretch after the one that left it
    for (;;) {
      if (carried != kNone) join(stretch, carried, carriedBoundary);
      carried = kNone;
      const Index after = nextLive(stretch + 1);
      const Index boundary = stretch + 1;
      const Index leftover = removeTag(stretch, tagOpen);
      if (after == tail_) {
        if (leftover != kNone) freeRow(leftover);
        break;
      }
      if (next < found_.size() && found_[next].stretch == after) {
        // It ends with the tag as well: it is the next one found.
        carried = leftover;
        carriedBoundary = boundary;
        stretch = after;
        tagOpen = found_[next++].tagOpen;
        continue;
      }
      if (leftover == kNone) break;  // only a head: nothing new can end the next stretch
      join(after, leftover, boundary);
      if (endsWithTag(after)) {
        stretch = after;
        tagOpen = kNone;  // it has a row
        continue;
      }
      moved_.push_back(after);
      break;
    }
  }

  tidyPath();
  for (std::size_t i = 0; i < moved_.size(); ++i) {
    if (i % kStepsBetweenLooks == 0 && stopped()) return;
    const Index stretch = moved_[i];
    const Index from = nodeOf(stretch);
    if (from != kNone) removeStretchFromNode(stretch);
    insert(stretch, from == kNone ? 0 : from);
    if (from != kNone) tidy(from);
  }
  if (tagRowOwned_) freeRow(tagRow_);
  tagRowOwned_ = false;
  // A round that took much of the page need not leave its lists' room to the rounds after it.
  const auto giveBack = [](auto& list) {
    if (list.capacity() > 4096) std::decay_t<decltype(list)>().swap(list);
  };
  giveBack(found_);
  giveBack(moved_);
  giveBack(path_);
}

// The stretches that end with the tag within their own text and have not been joined to.
void TagRemoval::findByOwnText() {
  // Only a stretch with as many "<" or more can end with the tag in its own text.
  if (tagSegments_ >= atLeast_.size() || atLeast_[tagSegments_] == 0) return;
  OwnSuffixes& suffixes = level(tagSegments_);
  SuffixKey key = 0;
  if (rowIndex(front_) == kNone) {
    if (alone_[front_]) {
      // No other own text ends with the tag.
      found_.push_back({front_, firstOpenOf(front_)});
      return;
    }
    key = suffixKeys_[keys_[front_] + tagSegments_ - 1];
  } else {
    forEachSuffixKey(tagText_, scratch_, [&](Index, SuffixKey k) { key = k; });
  }
  suffixes.lookUp(key, [&](Index stretch) {
    // A joined stretch is found through the trie; a removed one is gone.
    if (!live(stretch) || rowIndex(stretch) != kNone) return true;
    const Index open = suffixOpens_[keys_[stretch] + tagSegments_ - 1];
    if (endOf(stretch) - open != tagText_.size() ||
        std::memcmp(text_.data() + open, tagText_.data(), tagText_.size()) != 0)
      return false;  // a text that only shares the key with the tag
    found_.push_back({stretch, open});
    return true;
  });
}

const SegmentRow& TagRemoval::tagRow() {
  if (tagRow_ == kNone) {
    if (rowIndex(front_) != kNone) {
      tagRow_ = rowIndex(front_);
    } else {
      tagRow_ = ownRow(front_, endOf(front_));
      tagRowOwned_ = true;
    }
  }
  return rows_[tagRow_];
}

const Fingerprint& TagRemoval::tagFingerprint() {
  if (!tagFingerprintKnown_) {
    tagFingerprint_ = tagRow().prefix(tagSegments_);
    tagFingerprintKnown_ = true;
  }
  return tagFingerprint_;
}

bool TagRemoval::endsWithTag(Index stretch) {
  const Fingerprint& tag = tagFingerprint();  // first: it may make a row
  const SegmentRow& row = rowOf(stretch);
  return row.size() >= tagSegments_ && row.prefix(tagSegments_) == tag;
}

// Puts the leftover row (of the stretch before `boundary`) before `into`: its nearest segment
// and the head of `into` become one segment. The shorter row moves.
void TagRemoval::join(Index into, Index leftover, Index boundary) {
  const Index intoRow = rowIndex(into);
  const Index ownSegments =
      intoRow == kNone ? opensOf(into) : static_cast<Index>(rows_[intoRow].size());
  const Index headEnd = ownSegments == 0 ? endOf(into)
                        : intoRow == kNone ? firstOpenOf(into)
                                          : rows_[intoRow].at(ownSegments - 1).open;
  const Index lastOpen = rows_[leftover].at(0).open;
  Fingerprint text = rows_[leftover].nearestText();
  forEachKept(boundary, headEnd, [&](std::string_view piece) {
    for (const char c : piece) text = withCharacter(text, c);
  });
  rows_[leftover].dropNear(1);
  if (ownSegments + 1 <= rows_[leftover].size()) {
    SegmentRow& left = rows_[leftover];
    left.pushNear(lastOpen, text);
    if (intoRow == kNone) {
      // Its own segments, far to near, straight from the page.
      for (Index open = firstOpenOf(into); open != kNone;) {
        const void* next = std::memchr(text_.data() + open + 1, '<', endOf(into) - open - 1);
        const Index end = next ? static_cast<Index>(static_cast<const char*>(next) - text_.data())
                               : endOf(into);
        left.pushNear(open, fingerprintOf(open, end));
        open = next ? end : kNone;
      }
    } else {
      left.prependNear(rows_[intoRow]);
      freeRow(intoRow);
    }
    setRow(into, leftover);
  } else {
    if (intoRow == kNone) setRow(into, ownRow(into, endOf(into)));
    SegmentRow& own = rowOf(into);
    own.pushFar(lastOpen, text);
    own.appendFar(rows_[leftover]);
    freeRow(leftover);
  }
}

// Takes the tag off the end of the stretch, which ends with it, and removes the stretch; its
// leftover, when it holds a "<", is returned as a row (kNone when it is a head only).
Index TagRemoval::removeTag(Index stretch, Index tagOpen) {
  Index open = tagOpen;
  Index leftover = kNone;
  if (nodeOf(stretch) != kNone) removeStretchFromNode(stretch);
  if (const Index own = rowIndex(stretch); own != kNone) {
    SegmentRow& row = rows_[own];
    open = row.at(tagSegments_ - 1).open;
    row.dropNear(tagSegments_);
    if (row.empty() || stretch == front_) {
      freeRow(own);
    } else {
      leftover = own;
    }
    joined(stretch).row = kNone;
  } else if (open > firstOpenOf(stretch)) {
    leftover = ownRow(stretch, open);
  }
  removeText(open, stretch);
  unlink(stretch);
  return leftover;
}

// ---- The trie ----

Index TagRemoval::newNode(Index parent, Index depth, Index rep, std::uint32_t symbol,
                          Fingerprint path) {
  Index node;
  if (freeNodes_.empty()) {
    node = static_cast<Index>(nodes_.size());
    nodes_.emplace_back();
  } else {
    node = freeNodes_.back();
    freeNodes_.pop_back();
    nodes_[node] = Node{};
  }
  Node& n = nodes_[node];
  n.depth = depth;
  n.rep = rep;
  n.symbol = symbol;
  n.path = path;
  linkChild(parent, node);
  return node;
}

void TagRemoval::freeNode(Index node) {
  clearHandle(node);
  freeNodes_.push_back(node);
}

void TagRemoval::linkChild(Index parent, Index child) {
  nodes_[child].parent = parent;
  pushFront(nodes_, nodes_[parent].firstChild, child, &Node::prevSibling, &Node::nextSibling);
  children_.insert(childKey(parent, nodes_[child].symbol), child);
}

void TagRemoval::unlinkChild(Index child) {
  Node& c = nodes_[child];
  children_.erase(childKey(c.parent, c.symbol), child);
  unlinkFrom(nodes_, nodes_[c.parent].firstChild, child, &Node::prevSibling, &Node::nextSibling);
  c.parent = kNone;
}

// Below the first few levels (where a stretch is placed by following its segments one by
// one), each node is found, by the fingerprint of its path so far, at one depth of its edge:
// the one in (parent's depth, its depth] with the most trailing zero bits.
constexpr Index kWalked = 16;

void TagRemoval::setHandle(Index node) {
  Node& n = nodes_[node];
  const Index parentDepth = nodes_[n.parent].depth;
  n.handled = parentDepth >= kWalked;
  if (!n.handled) return;
  const Index depth = twoFattest(parentDepth, n.depth);
  n.handle = handleKey(pathOf(node).prefix(depth), depth);
  handles_.insert(n.handle, node);
}

void TagRemoval::clearHandle(Index node) {
  Node& n = nodes_[node];
  if (n.handled) handles_.erase(n.handle, node);
  n.handled = false;
}

// The child of `node` whose edge begins with the row's next segment.
Index TagRemoval::childAlong(Index node, const SegmentRow& row) {
  const Index depth = nodes_[node].depth;
  const std::uint32_t symbol = row.at(depth).symbol;
  const auto length = static_cast<Index>(row.size());
  return children_.find(childKey(node, symbol), [&](Index child) {
    const Node& c = nodes_[child];
    if (c.parent != node || c.symbol != symbol) return false;
    // The row running through the whole edge settles it without reading the edge.
    return (c.depth <= length && c.path == row.prefix(c.depth)) || agrees(child, row, depth + 1);
  });
}

void TagRemoval::addStretchAt(Index stretch, Index node) {
  Joined& j = joined(stretch);
  j.node = node;
  j.prevAtNode = kNone;
  j.nextAtNode = nodes_[node].stretches;
  if (j.nextAtNode != kNone) joined(j.nextAtNode).prevAtNode = stretch;
  nodes_[node].stretches = stretch;
}

void TagRemoval::removeStretchFromNode(Index stretch) {
  Joined& j = joined(stretch);
  if (j.prevAtNode == kNone) {
    nodes_[j.node].stretches = j.nextAtNode;
  } else {
    joined(j.prevAtNode).nextAtNode = j.nextAtNode;
  }
  if (j.nextAtNode != kNone) joined(j.nextAtNode).prevAtNode = j.prevAtNode;
  j.node = j.prevAtNode = j.nextAtNode = kNone;
}

// Follows the tag's segments from the root, noting the nodes passed; the subtree where they
// end holds every joined stretch that ends with the tag.
void TagRemoval::walkTag() {
  const SegmentRow& tag = tagRow();
  path_.push_back(0);
  for (Index node = 0;;) {
    const Index child = childAlong(node, tag);
    if (child == kNone) return;
    const Index depth = std::min(nodes_[child].depth, tagSegments_);
    if (!agrees(child, tag, depth)) return;
    if (nodes_[child].depth >= tagSegments_) {
      takeSubtree(child);
      return;
    }
    node = child;
    path_.push_back(node);
  }
}

void TagRemoval::takeSubtree(Index node) {
  unlinkChild(node);
  scratch_.assign(1, node);
  while (!scratch_.empty()) {
    const Index n = scratch_.back();
    scratch_.pop_back();
    for (Index s = nodes_[n].stretches; s != kNone;) {
      Joined& j = joined(s);
      j.node = kNone;
      found_.push_back({s, kNone});
      s = j.nextAtNode;
    }
    for (Index child = nodes_[n].firstChild; child != kNone; child = nodes_[child].nextSibling) {
      children_.erase(childKey(n, nodes_[child].symbol), child);
      scratch_.push_back(child);
    }
    freeNode(n);
  }
}

// A node that no stretch ends at goes when it has no child, and gives its edge to its only
// child when it has one.
void TagRemoval::tidy(Index node) {
  Node& n = nodes_[node];
  if (node == 0 || n.stretches != kNone) return;
  if (n.firstChild == kNone) {
    unlinkChild(node);
    freeNode(node);
    return;
  }
  const Index child = n.firstChild;
  if (nodes_[child].nextSibling != kNone) return;
  const Index parent = n.parent;
  const std::uint32_t symbol = n.symbol;
  unlinkChild(child);
  unlinkChild(node);
  freeNode(node);
  clearHandle(child);
  nodes_[child].symbol = symbol;
  linkChild(parent, child);
  setHandle(child);
}

// After the removals: the nodes along the tag's path, deepest first, lose what no stretch
// needs any more, and each gets a live stretch to spell its path (only stretches removed in
// this round could have been a node's, and all of them ended on this path or under it).
void TagRemoval::tidyPath() {
  for (std::size_t i = path_.size(); i-- > 1;) {
    const Index node = path_[i];
    const Node& n = nodes_[node];
    if (n.stretches == kNone &&
        (n.firstChild == kNone || nodes_[n.firstChild].nextSibling == kNone)) {
      tidy(node);
      continue;
    }
    if (!live(n.rep))
      nodes_[node].rep = n.stretches != kNone ? n.stretches : nodes_[n.firstChild].rep;
  }
}

// Puts a node at `depth` on the edge into `node`, with that path; returns it.
Index TagRemoval::split(Index node, Index depth, Fingerprint path) {
  const Index parent = nodes_[node].parent;
  const std::uint32_t symbol = nodes_[node].symbol;
  unlinkChild(node);
  clearHandle(node);
  const Index middle = newNode(parent, depth, nodes_[node].rep, symbol, path);
  setHandle(middle);
  nodes_[node].symbol = pathOf(node).at(depth).symbol;
  linkChild(middle, node);
  setHandle(node);
  return middle;
}

// The most segments the row shares with the path of `node`, knowing it shares `agree` and
// not `differ`.
Index TagRemoval::commonDepth(Index node, const SegmentRow& row, Index agree,
                              Index differ) const {
  while (differ - agree > 1) {
    const Index middle = agree + (differ - agree) / 2;
    if (agrees(node, row, middle)) {
      agree = middle;
    } else {
      differ = middle;
    }
  }
  return agree;
}

// The stretch shares its first `depth` segments with the path into `node`, more than with its
// parent's and, unless its row ends there, fewer than all of it.
void TagRemoval::place(Index stretch, Index node, Index depth) {
  const SegmentRow& row = rowOf(stretch);
  if (depth < nodes_[node].depth) node = split(node, depth, row.prefix(depth));
  if (depth == row.size()) {
    addStretchAt(stretch, node);
    return;
  }
  const Index leaf = newNode(node, static_cast<Index>(row.size()), stretch,
                             row.at(depth).symbol, row.prefix(row.size()));
  setHandle(leaf);
  addStretchAt(stretch, leaf);
}

// The stretch's row has the path into `node` down to its parent and `agreed` segments beyond:
// places the stretch when the row leaves the edge into `node` or ends on it, else (the row
// going on below `node`) returns false.
bool TagRemoval::placeOnEdge(Index stretch, Index node, Index agreed) {
  const SegmentRow& row = rowOf(stretch);
  const auto length = static_cast<Index>(row.size());
  const Index shared = std::min(nodes_[node].depth, length);
  if (shared > agreed && !agrees(node, row, shared)) {
    place(stretch, node, commonDepth(node, row, agreed, shared));
    return true;
  }
  if (nodes_[node].depth > length) {
    place(stretch, node, length);
    return true;
  }
  return false;
}

// Places a joined stretch in the trie, starting below `from`, whose path its row begins with.
// The deepest node on its path is found by a binary search over depths: at the depth in the
// range with the most trailing zero bits, a handle is looked for; found, the node's whole
// path is checked against the row and the search goes on below it, or the row leaves it
// within its edge; not found, no node's edge covers that depth within the range, so the
// deepest node is above it.
void TagRemoval::insert(Index stretch, Index from) {
  const SegmentRow& row = rowOf(stretch);
  const auto length = static_cast<Index>(row.size());
  Index node = from;
  Index low = nodes_[node].depth;
  for (;;) {
    if (low == length) {
      addStretchAt(stretch, node);
      return;
    }
    // The edge below `node` along the row: most rows leave the trie on it.
    const Index child = childAlong(node, row);
    if (child == kNone) {
      place(stretch, node, low);
      return;
    }
    if (placeOnEdge(stretch, child, low + 1)) return;
    node = child;
    low = nodes_[child].depth;
    if (low < kWalked) continue;
    // Below it, the deepest node on the row's path, by the binary search over depths.
    Index high = length;
    while (low < high) {
      const Index depth = twoFattest(low, high);
      const Fingerprint path = row.prefix(depth);
      const Index found = handles_.find(handleKey(path, depth), [&](Index n) {
        return nodes_[nodes_[n].parent].depth < depth && depth <= nodes_[n].depth &&
               pathOf(n).prefix(depth) == path;
      });
      if (found == kNone) {
        high = depth - 1;
        continue;
      }
      if (placeOnEdge(stretch, found, depth)) return;
      node = found;
      low = nodes_[found].depth;
    }
    // `node` is the deepest node on the row's path but for the one whose edge the row leaves,
    // which the next step takes (should the search have stopped short, it goes on from there).
  }
}

}  // namespace

std::string pageText(std::string_view body) {
  const std::atomic<bool> never{false};
  return pageText(body, never);
}

std::string pageText(std::string_view body, const std::atomic<bool>& stop) {
  std::string unquoted;
  std::string_view page = body;
  if (std::memchr(body.data(), '"', body.size())) {
    unquoted.reserve(body.size());
    for (std::size_t from = 0; from < body.size();) {
      const void* quote = std::memchr(body.data() + from, '"', body.size() - from);
      const std::size_t to = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) -
                                                              body.data())
                                   : body.size();
      unquoted.append(body.data() + from, to - from);
      from = to + 1;
    }
    page = unquoted;
  }
  std::string text;
  if (!stripWhenEachStretchHasOneTag(page, text)) {
    if (stop.load(std::memory_order_relaxed)) return {};
    // The half-written strip may have been as long as the page: it goes before the removal.
    std::string().swap(text);
    text = TagRemoval(page, stop).run();
  }
  if (text.empty() && !stop.load(std::memory_order_relaxed)) return std::string(body);
  return text;
}

}  // namespace netskim
