#pragma once
// The packed text of help and data blocks and of the compiled file's `$`
// lines: a nibble code in which the 14 most frequent bytes take half a byte.
//
//   u16 line count
//   14 bytes: the byte table; entry j is coded by the nibble j (0..13)
//   nibbles, two to a byte (the first in the low four bits): per line its
//   length (high four bits, then low four bits), then its bytes:
//     0..13         the byte at that position of the table
//     14, h, l      the byte (h << 4) + l, for a byte not in the table
//     15, n, code   a run: the byte of the following code (a table nibble or
//                   14, h, l) n + 2 times (2..17)
//   a pending half byte at the very end is completed with a zero high nibble
//
// No text at all packs to nothing: no count, no table.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orc {

inline constexpr size_t kPackTableSize = 14;
inline constexpr size_t kPackedLineMax = 255;  // a line's length takes two nibbles

// The lines to pack, as the compile collects them: each a u16 length and its
// bytes, one after the other.
struct LineList {
  std::vector<uint8_t> entries;
  size_t count = 0;

  // Appends a line; the caller keeps it within kPackedLineMax.
  void add(std::string_view line);
};

struct PackedText {
  std::vector<uint8_t> bytes;
  size_t longestLine = 0;
};

// packLines: the packed form of every line of `list`.
PackedText packLines(const LineList& list);

// The lines a packed text holds; false when it does not hold together (cut
// short, a line running past the end). `used` becomes the bytes it took.
bool unpackLines(std::span<const uint8_t> packed, std::vector<std::string>& lines, size_t& used);

}  // namespace orc
