// The removal's first pass over the page, and what it keeps of the page: the stretches' own
// texts, which stretches are alive, the rows of those that text with a "<" has joined.
#include "search/page_check/tag_removal.h"

#include <algorithm>
#include <cstring>

namespace netskim::cleaning {

TagRemoval::TagRemoval(std::string_view text, const std::atomic<bool>& stop)
    : text_(text), size_(static_cast<Index>(text.size())), stop_(stop) {
  Index count = 0;
  Index tailStart = 0;
  for (const char* at = text.data(); (at = static_cast<const char*>(
                                          std::memchr(at, '>', text.data() + size_ - at)));
       ++at) {
    ++count;
    tailStart = static_cast<Index>(at - text.data()) + 1;
  }
  openBits_.assign(size_ / 64 + 1, 0);
  for (const char* at = text.data(); (at = static_cast<const char*>(
                                          std::memchr(at, '<', text.data() + size_ - at)));
       ++at) {
    const auto position = static_cast<std::size_t>(at - text.data());
    openBits_[position >> 6] |= std::uint64_t{1} << (position & 63);
  }
  openRank_.resize(openBits_.size());
  Index opens = 0;  // counted up to each word
  for (std::size_t word = 0; word < openBits_.size(); ++word) {
    openRank_[word] = opens;
    opens += onesIn(openBits_[word]);
  }
  tail_ = count;
  state_.assign(count + 1, kNotJoined);
  alone_.assign(count + 1, false);

  // Each stretch, and the keys of every suffix of its own text that starts at a "<", in one
  // pass while its text is at hand.
  kept_.reserve(count + 1);
  suffixKeys_.resize(opensBefore(tailStart));
  Index most = 0;
  Index from = 0;
  Index ranked = 0;  // the "<" before the stretch
  // Until the lists by count are made, a stretch's word holds how many "<" it has.
  for (Index i = 0; i < count; ++i) {
    if (i % kStepsBetweenLooks == 0 && stopped()) return;
    const auto close = static_cast<Index>(
        static_cast<const char*>(std::memchr(text.data() + from, '>', size_ - from)) -
        text.data());
    kept_.push_back({from, close + 1});
    const void* lt = std::memchr(text.data() + from, '<', close - from);
    from = close + 1;
    state_[i] = 0;
    if (!lt) continue;
    const auto firstOpen = static_cast<Index>(static_cast<const char*>(lt) - text.data());
    forEachSuffixKey(text.substr(firstOpen, from - firstOpen), scratch_,
                     [&](Index nth, SuffixKey key) { suffixKeys_[ranked + nth] = key; });
    const auto opens = static_cast<Index>(scratch_.size());
    state_[i] = opens;
    most = std::max(most, opens);
    ranked += opens;
  }
  kept_.push_back({from, size_});
  // Sorted by how many "<" they hold, by counting.
  atLeast_.assign(most + 2, 0);
  for (Index i = 0; i < count; ++i) ++atLeast_[state_[i]];
  for (Index d = most; d-- > 1;) atLeast_[d] += atLeast_[d + 1];
  atLeast_[0] = 0;
  // A level that an eighth of the stretches or more reach is built from a pass over all of
  // them (there are at most eight such passes for each "<" a stretch holds), so the list
  // need not hold them.
  fewFrom_ = 1;
  while (fewFrom_ <= most && std::uint64_t{atLeast_[fewFrom_]} * 8 >= count) ++fewFrom_;
  byOpens_.resize(atLeast_[fewFrom_]);
  {
    std::vector<Index> next(most + 2, 0);
    for (Index d = fewFrom_; d <= most; ++d) next[d] = atLeast_[d + 1];
    for (Index i = 0; i < count; ++i)
      if (const Index opens = state_[i]; opens >= fewFrom_) byOpens_[next[opens]++] = i;
  }
  state_.assign(count + 1, kNotJoined);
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
    suffixes.reserve(atLeast_[segments]);
    // `through`: the "<" up to the end of stretch i.
    const auto add = [&](Index i, Index through) {
      if (live(i) && rowIndex(i) == kNone) suffixes.add(suffixKeys_[through - segments], i);
    };
    if (segments < fewFrom_) {
      Index before = 0;  // the "<" before stretch i
      for (Index i = 0; i < tail_; ++i) {
        const Index through = opensBefore(endOf(i));
        if (through - before >= segments) add(i, through);
        before = through;
      }
    } else {
      scratch_.assign(byOpens_.begin(), byOpens_.begin() + atLeast_[segments]);
      std::sort(scratch_.begin(), scratch_.end());
      for (const Index i : scratch_) add(i, opensBefore(endOf(i)));
    }
    suffixes.build([&](Index stretch) {
      if (opensOf(stretch) == segments) alone_[stretch] = true;
    });
  }
  return *levels_[segments];
}

// The union-find of the stretches that keep nothing, its path compressed.
Index TagRemoval::nextKept(Index stretch) {
  Index root = stretch;
  while (kept_[root].end & kEmpty) root = kept_[root].end & ~kEmpty;
  while (stretch != root) {
    const Index up = kept_[stretch].end & ~kEmpty;
    kept_[stretch].end = kEmpty | root;
    stretch = up;
  }
  return root;
}

Index TagRemoval::stretchHolding(Index position, Index last) const {
  if (kept_[last].start <= position) return last;
  // Back in growing steps, then halving: the text taken is near its end, as a rule.
  Index high = last;  // begins after `position`
  Index low = 0;
  for (Index step = 1; step <= high; step *= 2) {
    if (kept_[high - step].start <= position) {
      low = high - step;
      break;
    }
    high -= step;
  }
  while (high - low > 1) {
    const Index middle = low + (high - low) / 2;
    (kept_[middle].start <= position ? low : high) = middle;
  }
  return low;
}

// The text from `from` (kept) to the end of `stretch` goes: the end of the kept part of the
// stretch `from` is in, and the whole kept part of each after it.
void TagRemoval::removeText(Index from, Index stretch) {
  for (Index s = nextKept(stretchHolding(from, stretch));; s = nextKept(s + 1)) {
    Kept& kept = kept_[s];
    kept.end = kept.start < from ? from : kEmpty | (s + 1);
    if (s == stretch) return;
  }
}

Fingerprint TagRemoval::fingerprintOf(Index from, Index to) const {
  Fingerprint fingerprint;
  for (Index at = from; at < to; ++at) fingerprint = withCharacter(fingerprint, text_[at]);
  return fingerprint;
}

Index TagRemoval::firstOpenOf(Index stretch) const {
  if (stretch == tail_) return kNone;
  const Index start = kept_[stretch].start;
  const void* open = std::memchr(text_.data() + start, '<', endOf(stretch) - start);
  return open ? static_cast<Index>(static_cast<const char*>(open) - text_.data()) : kNone;
}

// The union-find of the dead, its path compressed.
Index TagRemoval::nextLive(Index stretch) {
  Index root = stretch;
  while (state_[root] & kDead) root = state_[root] & ~kDead;
  while (stretch != root) {
    const Index up = state_[stretch] & ~kDead;
    state_[stretch] = kDead | root;
    stretch = up;
  }
  return root;
}

void TagRemoval::unlink(Index stretch) {
  const Index j = state_[stretch];
  state_[stretch] = kDead | (stretch + 1);
  if (j >= kNotJoined) return;
  joined_[j] = Joined{};
  freeJoined_.push_back(j);
}

void TagRemoval::setRow(Index stretch, Index row) {
  if (state_[stretch] == kNotJoined) {
    if (row == kNone) return;
    if (freeJoined_.empty()) {
      state_[stretch] = static_cast<Index>(joined_.size());
      joined_.emplace_back();
    } else {
      state_[stretch] = freeJoined_.back();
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
    return rows_.size() - 1;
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
// ending there, with room for `more` further ones. Its own text is whole as long as it is
// alive.
Index TagRemoval::ownRow(Index stretch, Index end, Index more) {
  const Index row = newRow();
  scratch_.clear();
  for (Index at = firstOpenOf(stretch); at != kNone && at < end;) {
    scratch_.push_back(at);
    const void* next = std::memchr(text_.data() + at + 1, '<', end - at - 1);
    at = next ? static_cast<Index>(static_cast<const char*>(next) - text_.data()) : kNone;
  }
  SegmentRow& segments = rows_[row];
  segments.reserve(scratch_.size() + more);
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
  // Room for what is kept, not for the page: a hostile page keeps little of itself.
  std::size_t kept = 0;
  forEachKept(0, size_, [&](std::string_view piece) { kept += piece.size(); });
  std::string text;
  text.reserve(kept);
  forEachKept(0, size_, [&](std::string_view piece) { text.append(piece); });
  return text;
}

}  // namespace netskim::cleaning
