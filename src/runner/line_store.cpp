/*
 * Insertion and removal cut the tree at a position with split and join the pieces again with
 * merge, and both mend the subtree sizes on the way back up, which lookups by position rely on.
 * Nodes refer to each other by their index in one vector, so links survive its growth, while
 * references to a line's text may not.
 */
#include "runner/line_store.h"

#include <utility>

namespace orc {
namespace {

uint32_t sizeOf(const LineStore& s, uint32_t node) { return node == 0 ? 0 : s.nodes[node].size; }

// Both children's sizes must already be right, so sizes are mended from the bottom up.
void update(LineStore& s, uint32_t node) {
  LineStore::Node& n = s.nodes[node];
  n.size = 1 + sizeOf(s, n.left) + sizeOf(s, n.right);
}

// These steps never turn a non-zero seed into 0; a seed of 0 would stay 0 and make the priorities
// equal.
uint32_t nextPriority(LineStore& s) {
  s.seed ^= s.seed << 13;
  s.seed ^= s.seed >> 17;
  s.seed ^= s.seed << 5;
  return s.seed;
}

// Splits the tree `node` into its first `count` lines and the rest.
void split(LineStore& s, uint32_t node, size_t count, uint32_t& first, uint32_t& rest) {
  if (node == 0) {
    first = rest = 0;
    return;
  }
  size_t leftSize = sizeOf(s, s.nodes[node].left);
  if (count <= leftSize) {
    // The node's own left link receives the remainder; the reference stays valid because split
    // adds no node.
    split(s, s.nodes[node].left, count, first, s.nodes[node].left);
    rest = node;
  } else {
    // With count 5 and 3 lines on the left, those and this node make 4, so 1 more comes from the
    // right.
    split(s, s.nodes[node].right, count - leftSize - 1, s.nodes[node].right, rest);
    first = node;
  }
  update(s, node);
}

// The tree of the lines of `first` followed by those of `second`.
uint32_t merge(LineStore& s, uint32_t first, uint32_t second) {
  // At least one side is 0, so the sum is the other tree.
  if (first == 0 || second == 0) return first + second;
  if (s.nodes[first].priority > s.nodes[second].priority) {
    s.nodes[first].right = merge(s, s.nodes[first].right, second);
    update(s, first);
    return first;
  }
  s.nodes[second].left = merge(s, first, s.nodes[second].left);
  update(s, second);
  return second;
}

// The index must be below the line count: the walk does not stop at an empty subtree.
uint32_t nodeAt(const LineStore& s, size_t index) {
  uint32_t node = s.root;
  for (;;) {
    size_t leftSize = sizeOf(s, s.nodes[node].left);
    if (index == leftSize) return node;
    if (index < leftSize) {
      node = s.nodes[node].left;
    } else {
      index -= leftSize + 1;
      node = s.nodes[node].right;
    }
  }
}

uint32_t newNode(LineStore& s, std::string text) {
  uint32_t node;
  if (!s.freeNodes.empty()) {
    node = s.freeNodes.back();
    s.freeNodes.pop_back();
  } else {
    node = static_cast<uint32_t>(s.nodes.size());
    s.nodes.emplace_back();
  }
  s.nodes[node] = LineStore::Node{std::move(text), 0, 0, nextPriority(s), 1};
  return node;
}

// Visits the subtree in line order (an explicit stack: the depth is only
// logarithmic, but a visit should not depend on it).
template <typename Visit>
void inOrder(LineStore& s, uint32_t node, Visit visit) {
  std::vector<uint32_t> pending;
  while (node != 0 || !pending.empty()) {
    for (; node != 0; node = s.nodes[node].left) pending.push_back(node);
    node = pending.back();
    pending.pop_back();
    visit(s.nodes[node]);
    node = s.nodes[node].right;
  }
}

}  // namespace

size_t lineCount(const LineStore& s) { return sizeOf(s, s.root); }

const std::string& lineAt(const LineStore& s, size_t index) { return s.nodes[nodeAt(s, index)].text; }
std::string& lineAt(LineStore& s, size_t index) { return s.nodes[nodeAt(s, index)].text; }

void insertLineAt(LineStore& s, size_t index, std::string text) {
  uint32_t node = newNode(s, std::move(text));
  uint32_t first = 0, rest = 0;
  // An index equal to the line count leaves `rest` empty, which appends the line.
  split(s, s.root, index, first, rest);
  s.root = merge(s, merge(s, first, node), rest);
}

void eraseLineAt(LineStore& s, size_t index) {
  uint32_t first = 0, rest = 0, middle = 0, last = 0;
  split(s, s.root, index, first, rest);
  // Erasing index 2 of 5 lines leaves 2, 1 and 2. The line must exist, or node 0 would join the
  // free list.
  split(s, rest, 1, middle, last);
  s.nodes[middle].text = std::string();  // its memory goes back at once
  s.freeNodes.push_back(middle);
  s.root = merge(s, first, last);
}

void clearLines(LineStore& s) { s = LineStore{}; }

std::vector<std::string> takeLines(LineStore& s, size_t first, size_t last) {
  uint32_t before = 0, rest = 0, middle = 0, after = 0;
  split(s, s.root, first, before, rest);
  split(s, rest, last - first, middle, after);
  std::vector<std::string> lines;
  lines.reserve(last - first);
  // Only the texts leave: the nodes stay, so the line count holds and putLines can refill them.
  inOrder(s, middle, [&](LineStore::Node& n) { lines.push_back(std::move(n.text)); });
  s.root = merge(s, merge(s, before, middle), after);
  return lines;
}

void putLines(LineStore& s, size_t first, std::vector<std::string>& lines) {
  uint32_t before = 0, rest = 0, middle = 0, after = 0;
  split(s, s.root, first, before, rest);
  split(s, rest, lines.size(), middle, after);
  size_t next = 0;
  // The range must lie within the store, since each node takes one text and any surplus is not
  // stored.
  inOrder(s, middle, [&](LineStore::Node& n) { n.text = std::move(lines[next++]); });
  s.root = merge(s, merge(s, before, middle), after);
}

}  // namespace orc
