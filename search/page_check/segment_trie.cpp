// The trie of joined stretches, by their rows' segments from the stretch's end: its nodes and
// handles, the walk along a tag's path that finds every joined stretch ending with the tag,
// and the tidying after a round. Placing a stretch in it: segment_trie_insert.cpp.
#include "search/page_check/tag_removal.h"

#include <algorithm>

namespace netskim::cleaning {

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
  const std::uint32_t symbol = row.symbolAt(depth);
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

}  // namespace netskim::cleaning
