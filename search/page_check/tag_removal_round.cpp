// One round of the removal: every stretch that ends with the front's tag, found by its own
// text or through the trie, is cut, first to last, and each leftover with a "<" joined to the
// next stretch, which may then end with the tag as well.
#include "search/page_check/tag_removal.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace netskim::cleaning {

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
    tagBuffer_.clear();
    for (Index s = nextKept(stretchHolding(open, front_));; s = nextKept(s + 1)) {
      const Kept& kept = kept_[s];
      const Index from = std::max(kept.start, open);
      tagBuffer_.append(text_.data() + from, kept.end - from);
      if (s == front_) break;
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
    key = suffixKey(front_, tagSegments_);
  } else {
    forEachSuffixKey(tagText_, scratch_, [&](Index, SuffixKey k) { key = k; });
  }
  suffixes.lookUp(key, [&](Index stretch) {
    // A joined stretch is found through the trie; a removed one is gone.
    if (!live(stretch) || rowIndex(stretch) != kNone) return true;
    // Its suffix of as many characters is the tag's text or it shares the key only.
    const Index end = endOf(stretch);
    if (end - kept_[stretch].start < tagText_.size()) return false;
    const Index open = end - static_cast<Index>(tagText_.size());
    if (std::memcmp(text_.data() + open, tagText_.data(), tagText_.size()) != 0) return false;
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
    if (intoRow == kNone) {
      const auto more = static_cast<Index>(rows_[leftover].size()) + 1;
      setRow(into, ownRow(into, endOf(into), more));
    }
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

}  // namespace netskim::cleaning
