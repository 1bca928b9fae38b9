// The plain tables of the cleaning: a hash index from 32-bit keys to indexes, lists threaded
// through a vector, and the depth at which the trie keeps a node's handle.
#pragma once

#include "search/page_check/page_text_hash.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace netskim::cleaning {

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
// How many bits are set, without the library call that a plain x86-64 build makes of it.
inline Index onesIn(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<Index>((bits * 0x0101010101010101ull) >> 56);
}

inline Index twoFattest(Index low, Index high) {
  const int bit = 31 - __builtin_clz(low ^ high);
  return high & ~((Index{1} << bit) - 1);
}

}  // namespace netskim::cleaning
