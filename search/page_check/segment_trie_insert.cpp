// Placing a joined stretch in the trie: down its first segments one by one, then by a binary
// search over the depths of its path, splitting the edge its row leaves.
#include "search/page_check/tag_removal.h"

#include <algorithm>

namespace netskim::cleaning {

// Puts a node at `depth` on the edge into `node`, with that path; returns it.
Index TagRemoval::split(Index node, Index depth, Fingerprint path) {
  const Index parent = nodes_[node].parent;
  const std::uint32_t symbol = nodes_[node].symbol;
  unlinkChild(node);
  clearHandle(node);
  const Index middle = newNode(parent, depth, nodes_[node].rep, symbol, path);
  setHandle(middle);
  nodes_[node].symbol = pathOf(node).symbolAt(depth);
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
                             row.symbolAt(depth), row.prefix(row.size()));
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

}  // namespace netskim::cleaning
