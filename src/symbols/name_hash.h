#pragma once
// The case-blind hash of a name, one formula for every name table: the
// lexer computes it while it scans a name, the symbol tables file names by
// it, and the tables of keywords and built-in names are laid out by it at
// compile time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/paths.h"

namespace orc {

inline constexpr uint32_t kNameHashSeed = 5381;

// One more character of a name: hash * 33 + its upper-case form.
constexpr uint32_t nameHashStep(uint32_t hash, char ch) {
  return hash * 33u + static_cast<unsigned char>(upperAscii(ch));
}

constexpr uint32_t nameHash(std::string_view name) {
  uint32_t hash = kNameHashSeed;
  for (char ch : name) hash = nameHashStep(hash, ch);
  return hash;
}

constexpr bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

// An index over a constant table of names, built at compile time: open
// addressing over Slots entries (a power of two, at least twice the names),
// each holding a record number and its name's hash. `longestProbe` bounds
// every search; the builders check that every name finds its own record.
template <size_t Slots>
struct NameHashIndex {
  static_assert((Slots & (Slots - 1)) == 0, "a power of two");
  std::array<int16_t, Slots> record{};
  std::array<uint32_t, Slots> hash{};
  size_t longestProbe = 0;
};

// The first slot of a hash: mixed by a multiplier whose high bits spread
// names that differ only in their last letters, then scaled to the slots.
constexpr size_t nameSlot(uint32_t hash, size_t slots) {
  return static_cast<size_t>((static_cast<uint64_t>(hash * 2654435761u) * slots) >> 32);
}

// Enters records 0 .. count-1 for which `include(i)` holds, by `nameOf(i)`.
template <size_t Slots, typename NameOf, typename Include>
constexpr NameHashIndex<Slots> buildNameHashIndex(size_t count, NameOf nameOf, Include include) {
  NameHashIndex<Slots> table;
  table.record.fill(-1);
  for (size_t i = 0; i < count; ++i) {
    if (!include(i)) continue;
    uint32_t hash = nameHash(nameOf(i));
    size_t slot = nameSlot(hash, Slots), probe = 1;
    for (; table.record[slot] >= 0; ++probe) slot = (slot + 1) & (Slots - 1);
    table.record[slot] = static_cast<int16_t>(i);
    table.hash[slot] = hash;
    if (probe > table.longestProbe) table.longestProbe = probe;
  }
  return table;
}

// The record whose name equals `name` (any letter case), or -1; `hash` is
// nameHash(name).
template <size_t Slots, typename NameOf>
constexpr int findInNameHashIndex(const NameHashIndex<Slots>& table, uint32_t hash, std::string_view name,
                              NameOf nameOf) {
  for (size_t slot = nameSlot(hash, Slots);; slot = (slot + 1) & (Slots - 1)) {
    int record = table.record[slot];
    if (record < 0) return -1;
    if (table.hash[slot] == hash && sameNameIgnoringCase(nameOf(static_cast<size_t>(record)), name)) return record;
  }
}

// True when every included record is found as itself: the check the
// tables' static_asserts make.
template <size_t Slots, typename NameOf, typename Include>
constexpr bool everyNameFindsItself(const NameHashIndex<Slots>& table, size_t count, NameOf nameOf,
                                    Include include) {
  for (size_t i = 0; i < count; ++i) {
    if (!include(i)) continue;
    std::string_view name = nameOf(i);
    if (findInNameHashIndex(table, nameHash(name), name, nameOf) != static_cast<int>(i)) return false;
  }
  return true;
}

}  // namespace orc
