#include "format/packer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orc {
namespace {

using Bytes = std::vector<uint8_t>;

LineList listOf(const std::vector<std::string>& lines) {
  LineList list;
  for (const std::string& line : lines) list.add(line);
  return list;
}

// The nibble stream after the count and the table.
Bytes stream(const PackedText& packed) { return Bytes(packed.bytes.begin() + 2 + kPackTableSize, packed.bytes.end()); }

TEST(Packer, ThreeLettersPackToNineteenBytes) {
  PackedText packed = packLines(listOf({"abc"}));
  Bytes expected = {1, 0, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x10, 0x02};
  EXPECT_EQ(packed.bytes, expected);
  EXPECT_EQ(packed.longestLine, 3u);
}

TEST(Packer, RunsAndEscapes) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    Bytes nibbles;  // the stream, two nibbles a byte, first in the low half
  };
  std::string twenty(20, 'x');
  std::string filler = "abcdefghijklmn";
  const Case cases[] = {
      // length 20 = 1,4; run of 17: 15,15,0; run of 3: 15,1,0
      {"20 equal table bytes", {twenty}, {0x41, 0xFF, 0xF0, 0x01}},
      // the letters a..n twice (each as frequent as 'z', and lower), then
      // "zz": length 0,14 and nibbles 0..13 twice; length 0,2, then
      // 15,0,14,7,10 (a run of two 'z' = 0x7A) and the padding
      {"two equal bytes outside the table",
       {filler, filler, "zz"},
       {0xE0, 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xE0, 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0x20, 0x0F,
        0x7E, 0x0A}},
      // two equal table bytes are two single codes: 0,2 then 0,0
      {"two equal table bytes", {"aa"}, {0x20, 0x00}},
      // an empty line is its length alone: 0,0
      {"empty line", {""}, {0x00}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(stream(packLines(listOf(test.lines))), test.nibbles) << test.what;
  }
}

TEST(Packer, TheTableTakesTheMostFrequentBytesLowestFirst) {
  PackedText packed = packLines(listOf({"ccbbba", "\x01"}));
  // b (3), c (2), then a and 0x01 (1 each, lower value first), then zeros
  Bytes table(packed.bytes.begin() + 2, packed.bytes.begin() + 2 + kPackTableSize);
  EXPECT_EQ(table, Bytes({'b', 'c', 0x01, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The value 0, standing in the table several times, takes its last position.
  PackedText withZero = packLines(listOf({std::string("\0", 1)}));
  EXPECT_EQ(stream(withZero), Bytes({0x10, 0x0D}));
}

TEST(Packer, NothingToPackIsNothing) {
  EXPECT_TRUE(packLines(LineList{}).bytes.empty());
}

// Packs `lines`, checks the unpacked text and returns the packed size.
size_t roundTrip(const std::vector<std::string>& lines) {
  PackedText packed = packLines(listOf(lines));
  std::vector<std::string> back;
  size_t used = 0;
  EXPECT_TRUE(unpackLines(packed.bytes, back, used));
  EXPECT_EQ(back, lines);
  EXPECT_EQ(used, packed.bytes.size());
  return packed.bytes.size();
}

// The size the format's rules give: a nibble per table byte, three per other
// byte, two per run head, two per line length, rounded up to whole bytes.
size_t expectedSize(const std::vector<std::string>& lines, const PackedText& packed) {
  std::vector<bool> inTable(256, false);
  for (size_t j = 0; j < kPackTableSize; ++j) inTable[packed.bytes[2 + j]] = true;
  size_t nibbles = 0;
  for (const std::string& line : lines) {
    nibbles += 2;
    for (size_t at = 0; at < line.size();) {
      size_t run = 1;
      while (at + run < line.size() && run < 17 && line[at + run] == line[at]) ++run;
      bool table = inTable[static_cast<uint8_t>(line[at])];
      if (run < (table ? 3u : 2u)) run = 1;
      nibbles += (run > 1 ? 2 : 0) + (table ? 1 : 3);
      at += run;
    }
  }
  return 2 + kPackTableSize + (nibbles + 1) / 2;
}

TEST(Packer, UnpackingGivesTheTextBack) {
  std::mt19937 random(11);
  std::vector<std::vector<std::string>> texts;
  std::string all;
  for (int value = 0; value < 256; ++value) all += static_cast<char>(value);
  texts.push_back({all.substr(0, 255), all.substr(1, 255)});
  texts.push_back({"", "", ""});
  texts.push_back({std::string(255, 'q'), std::string(255, '\0'), std::string(254, '\xFF')});
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines(1 + random() % 6);
    for (std::string& line : lines) {
      size_t length = random() % 256;
      int alphabet = 1 + static_cast<int>(random() % 40);  // small alphabets make long runs
      for (size_t i = 0; i < length; ++i) {
        char ch = static_cast<char>(random() % 5 == 0 ? random() % 256 : 'a' + random() % alphabet);
        size_t repeat = random() % 8 == 0 ? random() % 30 : 1;
        line.append(repeat, ch);
      }
      if (line.size() > kPackedLineMax) line.resize(kPackedLineMax);
    }
    texts.push_back(lines);
  }
  for (const auto& lines : texts) {
    size_t size = roundTrip(lines);
    EXPECT_EQ(size, expectedSize(lines, packLines(listOf(lines))));
  }
}

TEST(Packer, UnpackingRefusesATextThatDoesNotHoldTogether) {
  PackedText packed = packLines(listOf({"hello", "world"}));
  std::vector<std::string> back;
  size_t used = 0;
  for (size_t cut = 0; cut < packed.bytes.size(); ++cut) {
    Bytes shorter(packed.bytes.begin(), packed.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(unpackLines(shorter, back, used)) << cut;
  }
}

}  // namespace
}  // namespace orc
