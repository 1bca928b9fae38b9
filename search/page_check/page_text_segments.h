// The segment index: a stretch read from its end as a row of segments, each from a "<" to the
// next, with the fingerprint of any first few of them at hand as segments are taken off the
// near end and rows are joined at either end.
#pragma once

#include "search/page_check/page_text_hash.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace netskim::cleaning {

// 20 bytes, not 24: a joined stretch's row is most of the cleaning's memory. Its sum is kept
// as two plain words, as a Fingerprint may not stand where its alignment is not kept.
#pragma pack(push, 4)
struct Segment {
  Index open;  // where its "<" stands in the page
  // The running sum of the row up to it (see SegmentRow).
  std::uint64_t beforeA;
  std::uint64_t beforeB;
  Fingerprint before() const { return {beforeA, beforeB}; }
  static Segment at(Index open, Fingerprint before) { return {open, before.a, before.b}; }
};
#pragma pack(pop)

// The segments of a stretch from its end: at(0) ends with the stretch's ">". Segments are
// taken off at that end (a removal) and added at either end (a join), and the fingerprint of
// any first few is at hand: each segment at place v counts text * row^v, places running on
// past both ends of what was first stored, and each keeps the sum of those before it. A
// segment's own fingerprint is not kept: it is the difference of two sums over row^v. Only
// the place of at(0) is kept, not the powers of row at the ends: they come from a table.
class SegmentRow {
 public:
  // Empty, its room given back (a row that once grew long is not kept long for a short one).
  void reset() {
    items_.reset();
    capacity_ = begin_ = end_ = 0;
    place_ = 0;
    sum_ = {};
  }
  std::size_t size() const { return end_ - begin_; }
  bool empty() const { return begin_ == end_; }
  const Segment& at(std::size_t i) const { return items_[begin_ + i]; }
  // A 32-bit symbol of at(i)'s characters for the trie's child tables, from the first hash
  // of their fingerprint alone (the fingerprints tell apart what shares a symbol).
  std::uint32_t symbolAt(std::size_t i) const {
    std::uint64_t upTo = sum_.a;  // a copy: no reference to a packed member
    if (begin_ + i + 1 < end_) upTo = items_[begin_ + i + 1].beforeA;
    const std::int64_t place = place_ + static_cast<std::int64_t>(i);
    const std::uint64_t text = mulMod(subMod(upTo, items_[begin_ + i].beforeA),
                                      rowPowerAt(-place).a);
    return static_cast<std::uint32_t>(mix(text * 0x9e3779b97f4a7c15ull) >> 32);
  }

  // The fingerprint of the first `count` segments.
  Fingerprint prefix(std::size_t count) const {
    const Fingerprint upTo = begin_ + count < end_ ? items_[begin_ + count].before() : sum_;
    return times(sub(upTo, beforeBegin()), rowPowerAt(-place_));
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
    const std::int64_t place = place_ - static_cast<std::int64_t>(count);
    const Fingerprint scale = rowPowerAt(place - near.place_);
    for (std::size_t j = 0; j < count; ++j) {
      const Segment& segment = near.items_[near.begin_ + j];
      items_[begin_ - count + j] = Segment::at(
          segment.open, sub(after, times(sub(near.sum_, segment.before()), scale)));
    }
    begin_ -= static_cast<Index>(count);
    place_ = static_cast<std::int32_t>(place);
  }
  // The segments of `far` put further from the stretch's end than all of these.
  void appendFar(const SegmentRow& far) {
    const std::size_t count = far.size();
    if (count == 0) return;
    if (end_ + count > capacity_) growFar(std::max<std::size_t>(end_ + count, 3 * capacity_ / 2));
    const Fingerprint scale = rowPowerAt(farPlace() - far.place_);
    const Fingerprint base = far.beforeBegin();
    for (std::size_t j = 0; j < count; ++j) {
      const Segment& segment = far.items_[far.begin_ + j];
      items_[end_ + j] =
          Segment::at(segment.open, add(sum_, times(sub(segment.before(), base), scale)));
    }
    end_ += static_cast<Index>(count);
    sum_ = add(sum_, times(sub(far.sum_, base), scale));
  }

  // Room for `count` segments in an empty row (most rows never grow).
  void reserve(std::size_t count) { growFar(count); }
  // A segment further from the stretch's end than all others.
  void pushFar(Index open, Fingerprint text) {
    if (end_ == capacity_) growFar(std::max<std::size_t>(2, 3 * capacity_ / 2));
    const Fingerprint power = rowPowerAt(farPlace());
    items_[end_++] = Segment::at(open, sum_);
    sum_ = add(sum_, times(text, power));
  }
  // A segment nearer the stretch's end than all others.
  void pushNear(Index open, Fingerprint text) {
    if (begin_ == 0) makeRoomNear();
    const Fingerprint after = beforeBegin();
    --place_;
    items_[--begin_] = Segment::at(open, sub(after, times(text, rowPowerAt(place_))));
  }
  void dropNear(std::size_t count) {
    place_ += static_cast<std::int32_t>(count);
    begin_ += static_cast<Index>(count);
  }

 private:
  Fingerprint beforeBegin() const { return begin_ < end_ ? items_[begin_].before() : sum_; }
  std::int64_t farPlace() const { return place_ + static_cast<std::int64_t>(size()); }
  void makeRoomNear(std::size_t atLeast = 2) {
    const std::size_t room = std::max(atLeast, size() / 2);
    moveTo(room + end_, room);
  }
  // Rows grow by half, not twofold (a segment is still copied a bounded number of times as
  // its row grows): the room they leave unused is much of the cleaning's peak.
  // Room for `capacity` segments in all, the same places kept.
  void growFar(std::size_t capacity) { moveTo(capacity, 0); }
  // Into new room for `capacity` segments, each `shift` places further on.
  void moveTo(std::size_t capacity, std::size_t shift) {
    auto grown = std::make_unique_for_overwrite<Segment[]>(capacity);
    std::copy(items_.get() + begin_, items_.get() + end_, grown.get() + shift + begin_);
    items_ = std::move(grown);
    capacity_ = static_cast<Index>(capacity);
    begin_ += static_cast<Index>(shift);
    end_ += static_cast<Index>(shift);
  }

  // Flat and short (a row for most joined stretches): no vector's three words, and of the
  // fingerprints only the sum, 40 bytes in all.
  std::unique_ptr<Segment[]> items_;
  Index capacity_ = 0;
  Index begin_ = 0;
  Index end_ = 0;
  // Of at(0): each segment moves it by one, and a row takes each "<" of the page once in its
  // life (but for the one a join makes anew), so it stays within 2^31 for a page below 2 GiB.
  std::int32_t place_ = 0;
  Fingerprint sum_;
};

}  // namespace netskim::cleaning
