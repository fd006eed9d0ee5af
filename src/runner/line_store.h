#pragma once
// The lines of a simulated buffer as a balanced tree ordered by position
// (a treap whose nodes count the lines below them), so that finding,
// inserting and deleting the line at any position costs time in the
// logarithm of the line count, never in proportion to it: a macro that
// inserts lines at the top of a large buffer runs as fast as one that
// appends them. Positions count from 0 here; the buffer counts from 1.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

struct LineStore {
  struct Node {
    std::string text;
    uint32_t left = 0;   // 0: none (node 0 is never used)
    uint32_t right = 0;
    uint32_t priority = 0;
    uint32_t size = 1;   // the lines of this subtree
  };
  std::vector<Node> nodes = std::vector<Node>(1);
  std::vector<uint32_t> freeNodes;
  uint32_t root = 0;
  uint32_t seed = 0x9E3779B9u;  // the priorities' generator: runs repeat exactly
};

size_t lineCount(const LineStore& s);
const std::string& lineAt(const LineStore& s, size_t index);
std::string& lineAt(LineStore& s, size_t index);
// Inserts `text` so that it becomes line `index` (index <= lineCount).
void insertLineAt(LineStore& s, size_t index, std::string text);
void eraseLineAt(LineStore& s, size_t index);
void clearLines(LineStore& s);
// Lines [first, last) moved out, in order, and moved back in after the
// caller rearranged them (the same count).
std::vector<std::string> takeLines(LineStore& s, size_t first, size_t last);
void putLines(LineStore& s, size_t first, std::vector<std::string>& lines);

}  // namespace orc
