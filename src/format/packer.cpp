#include "format/packer.h"

#include <array>

namespace orc {
namespace {

constexpr uint8_t kEscapeNibble = 14;
constexpr uint8_t kRunNibble = 15;
constexpr size_t kRunMin = 2;
constexpr size_t kRunMax = 17;
constexpr int kNotInTable = -1;

// Walks the entries of a list: each a u16 length and its bytes.
template <typename Visit>
void forEachLine(const LineList& list, Visit visit) {
  size_t at = 0;
  for (size_t i = 0; i < list.count && at + 2 <= list.entries.size(); ++i) {
    size_t length = list.entries[at] | (list.entries[at + 1] << 8);
    visit(std::span<const uint8_t>(list.entries).subspan(at + 2, length));
    at += 2 + length;
  }
}

// The byte table: 14 times the most frequent value, the lowest value winning
// ties, its count then cleared; when fewer values occur the picks are 0.
std::array<uint8_t, kPackTableSize> buildByteTable(const LineList& list) {
  std::array<uint32_t, 256> counts{};
  forEachLine(list, [&](std::span<const uint8_t> line) {
    for (uint8_t byte : line) ++counts[byte];
  });
  std::array<uint8_t, kPackTableSize> table{};
  for (uint8_t& entry : table) {
    size_t best = 0;
    for (size_t value = 1; value < counts.size(); ++value)
      if (counts[value] > counts[best]) best = value;
    entry = static_cast<uint8_t>(best);
    counts[best] = 0;
  }
  return table;
}

// Nibbles two to a byte, the first of a pair in the low four bits.
struct NibbleWriter {
  std::vector<uint8_t>& out;
  bool half = false;

  void put(uint32_t nibble) {
    if (!half) out.push_back(static_cast<uint8_t>(nibble & 0xF));
    else out.back() = static_cast<uint8_t>(out.back() | ((nibble & 0xF) << 4));
    half = !half;
  }
};

// code -> table-nibble | 14 h l
void putByte(NibbleWriter& w, const std::array<int, 256>& nibbleOf, uint8_t byte) {
  if (nibbleOf[byte] != kNotInTable) {
    w.put(static_cast<uint32_t>(nibbleOf[byte]));
    return;
  }
  w.put(kEscapeNibble);
  w.put(byte >> 4);
  w.put(byte & 0xF);
}

// The copies of line[at] from `at` on, at most kRunMax.
size_t runLength(std::span<const uint8_t> line, size_t at) {
  size_t end = at + 1;
  while (end < line.size() && end - at < kRunMax && line[end] == line[at]) ++end;
  return end - at;
}

// line -> length-high length-low { code | 15 n code }
void packLine(NibbleWriter& w, const std::array<int, 256>& nibbleOf, std::span<const uint8_t> line) {
  w.put(static_cast<uint32_t>(line.size() >> 4));
  w.put(static_cast<uint32_t>(line.size() & 0xF));
  for (size_t at = 0; at < line.size();) {
    size_t run = runLength(line, at);
    // A table byte costs one nibble: a run pays off from three copies on.
    size_t worthIt = nibbleOf[line[at]] != kNotInTable ? 3 : kRunMin;
    if (run >= worthIt) {
      w.put(kRunNibble);
      w.put(static_cast<uint32_t>(run - kRunMin));
    } else {
      run = 1;
    }
    putByte(w, nibbleOf, line[at]);
    at += run;
  }
}

}  // namespace

void LineList::add(std::string_view line) {
  entries.push_back(static_cast<uint8_t>(line.size() & 0xFF));
  entries.push_back(static_cast<uint8_t>(line.size() >> 8));
  entries.insert(entries.end(), line.begin(), line.end());
  ++count;
}

PackedText packLines(const LineList& list) {
  PackedText packed;
  if (list.count == 0) return packed;
  std::array<uint8_t, kPackTableSize> table = buildByteTable(list);
  std::array<int, 256> nibbleOf;
  nibbleOf.fill(kNotInTable);
  for (size_t j = 0; j < table.size(); ++j) nibbleOf[table[j]] = static_cast<int>(j);  // the last 0 wins
  packed.bytes.push_back(static_cast<uint8_t>(list.count & 0xFF));
  packed.bytes.push_back(static_cast<uint8_t>((list.count >> 8) & 0xFF));
  for (uint8_t entry : table) packed.bytes.push_back(entry);
  NibbleWriter w{packed.bytes};
  forEachLine(list, [&](std::span<const uint8_t> line) {
    if (line.size() > packed.longestLine) packed.longestLine = line.size();
    packLine(w, nibbleOf, line);
  });
  return packed;
}

namespace {

// Reads nibbles in the order NibbleWriter wrote them; false past the end.
struct NibbleReader {
  std::span<const uint8_t> bytes;
  size_t next = 0;  // in nibbles

  bool get(uint32_t& nibble) {
    if (next / 2 >= bytes.size()) return false;
    uint8_t byte = bytes[next / 2];
    nibble = next % 2 == 0 ? (byte & 0xFu) : (byte >> 4);
    ++next;
    return true;
  }
};

bool readByte(NibbleReader& r, const uint8_t* table, uint32_t first, uint8_t& byte) {
  if (first < kPackTableSize) {
    byte = table[first];
    return true;
  }
  uint32_t high = 0;
  uint32_t low = 0;
  if (first != kEscapeNibble || !r.get(high) || !r.get(low)) return false;
  byte = static_cast<uint8_t>((high << 4) | low);
  return true;
}

// One line: its length, then codes and runs up to that length.
bool unpackLine(NibbleReader& r, const uint8_t* table, std::string& line) {
  uint32_t high = 0;
  uint32_t low = 0;
  if (!r.get(high) || !r.get(low)) return false;
  size_t length = (high << 4) | low;
  while (line.size() < length) {
    uint32_t nibble = 0;
    uint32_t repeat = 0;
    uint8_t byte = 0;
    if (!r.get(nibble)) return false;
    size_t copies = 1;
    if (nibble == kRunNibble) {
      if (!r.get(repeat) || !r.get(nibble)) return false;
      copies = repeat + kRunMin;
    }
    if (!readByte(r, table, nibble, byte) || line.size() + copies > length) return false;
    line.append(copies, static_cast<char>(byte));
  }
  return true;
}

}  // namespace

bool unpackLines(std::span<const uint8_t> packed, std::vector<std::string>& lines, size_t& used) {
  lines.clear();
  used = 0;
  if (packed.size() < 2 + kPackTableSize) return false;
  size_t count = packed[0] | (packed[1] << 8);
  const uint8_t* table = packed.data() + 2;
  NibbleReader r{packed.subspan(2 + kPackTableSize)};
  for (size_t i = 0; i < count; ++i) {
    std::string line;
    if (!unpackLine(r, table, line)) return false;
    lines.push_back(std::move(line));
  }
  used = 2 + kPackTableSize + (r.next + 1) / 2;
  return true;
}

}  // namespace orc
