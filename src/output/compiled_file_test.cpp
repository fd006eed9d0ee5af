/*
 * Runs the compiled-file writer on an in-memory platform and checks the bytes it leaves there.
 * Most tests set symbols, code, text or options on the fixture's compiler, call finish and compare
 * what written returns with an expected file built from the helpers here. Setup must come before
 * finish, because that is when the sizes and addresses are put into the header. Tests that loop
 * over cases build a new platform and compiler for each one and call finishPublics and the writer
 * directly, so no table or open file carries over.
 */
#include "output/compiled_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler.h"
#include "format/packer.h"
#include "support/output_fixture.h"

namespace orc {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Takes ints so that byte values can be listed without casts; each one is cut to its low 8 bits.
void append(Bytes& out, std::initializer_list<int> values) {
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
}

void appendText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// The 50-byte header as the editor reads it, spelled out field by field.
Bytes expectedHeader(int32_t mainAddress, int keySize, int publicsSize, int codeSize, int firstLineSize,
                     int packedSize) {
  // Going through uint32_t makes the shifts bring in zeros: -1 becomes 0xFFFFFFFF and gives four
  // 0xFF bytes.
  auto i32 = [](Bytes& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    append(out, {int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int(u >> 24)});
  };
  auto u16 = [](Bytes& out, int v) { append(out, {v & 0xFF, v >> 8}); };
  Bytes h;
  // The tenth byte, at offset 9, is the file kind. The four entry addresses follow from offset 10,
  // and the fields add up to 10 + 16 + 4 * 6 = 50 bytes.
  append(h, {0xFF, 0xFF, 'Q', 'o', 'r', 'i', 'x', 0xAB, 0x30, 0});
  i32(h, mainAddress);
  i32(h, -1);
  i32(h, -1);
  i32(h, -1);
  u16(h, keySize);
  i32(h, 0);
  u16(h, publicsSize);
  i32(h, keySize);
  u16(h, codeSize);
  // Section offsets ignore the header and the text, so with no key tables and 26 bytes of publics
  // the code is at 26.
  i32(h, keySize + publicsSize);
  u16(h, firstLineSize + packedSize);
  i32(h, firstLineSize);
  return h;
}

using CompiledFile = OutputFixture;

TEST_F(CompiledFile, MainOnlyGivesHeaderMainPublicAndCode) {
  c.symbols.entryPoints[0]->address = 0;
  setCode({150, 0, 0, 151});
  ASSERT_TRUE(finish(true));
  Bytes expected = expectedHeader(0, 0, 26, 4, 0, 0);
  append(expected, {26, 0, 1, 0});                     // head: size 26, one entry
  // The leading 20 counts the bytes after its own two: 12 fixed ones and the 8 of the name. The
  // entry thus takes 22 bytes, and with the 4-byte head the table is 26.
  append(expected, {20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 8});
  appendText(expected, "++main++");
  append(expected, {150, 0, 0, 151});
  EXPECT_EQ(written(), expected);
  EXPECT_NE(platform.console().find("Writing output to file '/work/t.mac'"), std::string::npos);
}

// With no code and no public symbol, the 4-byte head of the publics table is still written after
// the header, hence 50 + 4.
TEST_F(CompiledFile, NoCodeGivesTheFiftyFourByteFile) {
  ASSERT_TRUE(finish(false));
  Bytes expected = expectedHeader(-1, 0, 4, 0, 0, 0);
  append(expected, {4, 0, 0, 0});
  EXPECT_EQ(written(), expected);
}

// Main's address is left at -1 here. The publics entry has only 16 bits for it, so it reads
// 0xFFFF.
TEST_F(CompiledFile, MainWithoutBodyGivesLowBitsOfMinusOne) {
  setCode({151});
  ASSERT_TRUE(finish(true));
  Bytes file = written();
  ASSERT_EQ(file.size(), 50u + 26u + 1u);
  EXPECT_EQ(file[50 + 6], 0xFF);  // the entry's address
  EXPECT_EQ(file[50 + 7], 0xFF);
}

TEST_F(CompiledFile, PublicsComeInCaseBlindNameOrderWithTheirProtection) {
  declare("zeta", kFlagPublic | kFlagsDefined, 0x30);
  declare("Alpha", kFlagPublic | kFlagsDefined, 0x10);
  // Lacks kFlagPublic, so it must not turn up among the five entries below.
  declare("hidden", kFlagsDefined, 0x40);
  declare("Gamma", kFlagPublic | kFlagProtected | kFlagsDefined, 0x1234);
  declare("beta", kFlagPublic | kFlagsDefined, 0x20);
  c.symbols.entryPoints[0]->flags |= kFlagPublic;  // Main is never listed by name
  c.symbols.entryPoints[0]->address = 0;
  setCode({151});
  ASSERT_TRUE(finish(true));
  Bytes file = written();
  struct Entry {
    std::string name;
    int address;
    int protection;
  };
  std::vector<Entry> entries;
  size_t at = 50 + 4;
  // The code is a single byte at the end of the file, so the table stops one byte before the end.
  while (at < file.size() - 1) {
    int rest = file[at] | file[at + 1] << 8;
    size_t nameLength = file[at + 13];
    EXPECT_EQ(rest, static_cast<int>(12 + nameLength));
    entries.push_back({std::string(file.begin() + at + 14, file.begin() + at + 14 + nameLength),
                       file[at + 2] | file[at + 3] << 8, file[at + 4]});
    // The count leaves out its own two bytes. For "zeta" it is 12 + 4 = 16, and the next entry
    // starts 18 bytes on.
    at += 2 + rest;
  }
  ASSERT_EQ(entries.size(), 5u);
  // A plain byte comparison would put "beta" after "Gamma", since capitals sort before small
  // letters.
  const Entry expected[] = {
      {"++main++", 0, 1}, {"Alpha", 0x10, 0}, {"beta", 0x20, 0}, {"Gamma", 0x1234, 2}, {"zeta", 0x30, 0}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].address, expected[i].address) << expected[i].name;
    EXPECT_EQ(entries[i].protection, expected[i].protection) << expected[i].name;
  }
  EXPECT_EQ(file[50] | file[51] << 8, static_cast<int>(file.size() - 1 - 50));  // the table's size
  EXPECT_EQ(file[52], 5);
}

TEST_F(CompiledFile, BindOutputCollectsNoPublics) {
  c.options.bindOutput = true;
  declare("Alpha", kFlagPublic | kFlagsDefined, 0x10);
  collectPublics(c);
  EXPECT_EQ(c.output.publics.count, 0);
  EXPECT_EQ(c.output.publics.bytes.size(), kPublicsHeadSize);
}

TEST_F(CompiledFile, PublicsTableMustStayBelowEightThousandBytes) {
  struct Case {
    size_t lastNameLength;
    bool fits;
  };
  // 100 entries of 64-character names fill 7,804 bytes; an entry of 14 + 181
  // bytes then reaches 7,999, one of 14 + 182 bytes 8,000.
  for (Case test : {Case{181, true}, Case{182, false}}) {
    MemoryPlatform p;
    Compiler fresh{p};
    fresh.options.quiet = true;
    for (int i = 0; i < 100; ++i) appendPublic(fresh, std::string(64, 'a'), i, 0);
    bool ended = false;
    // A table that grows too large ends the run by exception, so the catch records the outcome
    // instead of failing the test.
    try {
      appendPublic(fresh, std::string(test.lastNameLength, 'b'), 0, 0);
    } catch (const RunEnded&) {
      ended = true;
    }
    EXPECT_EQ(ended, !test.fits) << test.lastNameLength;
    if (test.fits) {
      EXPECT_EQ(fresh.output.publics.bytes.size(), 7999u);
    } else {
      EXPECT_NE(p.console().find("Too many publics"), std::string::npos);
    }
  }
}

TEST_F(CompiledFile, EntryAddressesComeFromTheSpecialNames) {
  c.symbols.entryPoints[0]->address = 0x10;
  c.symbols.entryPoints[1]->address = 0x20;
  c.symbols.entryPoints[3]->address = 0x1234;
  setCode({151});
  ASSERT_TRUE(finish(false));
  Bytes file = written();
  ASSERT_GE(file.size(), 26u);
  // Entry point 2 gets no address and must show as -1, while 0x1234 in the last slot proves the
  // low byte comes first.
  const int expected[] = {0x10, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0, 0};
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(file[10 + i], expected[i]) << i;
}

TEST_F(CompiledFile, EmptyKeyTableSectionIsRecordedAsNone) {
  struct Case {
    Bytes keyTables;
    size_t recorded;
  };
  // The writer goes by length alone: a section of exactly 10 bytes is recorded as size 0 and left
  // out, and the 16-byte one is kept whole.
  const Case cases[] = {
      {{1, 0, 8, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{1, 0, 14, 0, 0, 0, 0, 0, 1, 0, 0x41, 0x02, 12, 0, 0, 0}, 16},
  };
  for (const Case& test : cases) {
    MemoryPlatform p;
    Compiler fresh{p};
    fresh.options.quiet = true;
    fresh.names.sourceName = "/work/k.s";
    fresh.keys.section = test.keyTables;
    finishPublics(fresh);
    writeCompiledMacroFile(fresh);
    Bytes file = bytesOf(p.fileContents("/work/k.mac"));
    ASSERT_EQ(file.size(), 50 + test.recorded + 4);
    EXPECT_EQ(file[26], test.recorded);
    EXPECT_EQ(file[34], test.recorded);  // the publics follow the key tables
    if (test.recorded != 0) {
      EXPECT_EQ(Bytes(file.begin() + 50, file.begin() + 66), test.keyTables);
    }
  }
}

TEST_F(CompiledFile, FirstTextLineFollowsTheHeader) {
  storeTextLine(c, "Macro of the day");
  storeTextLine(c, "second line");
  ASSERT_TRUE(finish(false));
  // The expected bytes come from the same packer the writer uses, so this test pins down where the
  // packed text goes and its recorded size, not the packing itself.
  LineList further;
  further.add("second line");
  Bytes packed = packLines(further).bytes;
  Bytes expected = expectedHeader(-1, 0, 4, 0, 16, static_cast<int>(packed.size()));
  appendText(expected, "Macro of the day");
  expected.insert(expected.end(), packed.begin(), packed.end());  // the further lines, packed
  append(expected, {4, 0, 0, 0});
  EXPECT_EQ(written(), expected);
}

// The longest first line the editor keeps (a longer one fails the compile).
TEST_F(CompiledFile, FirstTextLineKeepsTwoHundredFiftyFiveBytes) {
  storeTextLine(c, std::string(255, 'x'));
  ASSERT_TRUE(finish(false));
  Bytes expected = expectedHeader(-1, 0, 4, 0, 255, 0);
  appendText(expected, std::string(255, 'x'));
  append(expected, {4, 0, 0, 0});
  EXPECT_EQ(written(), expected);
}

TEST_F(CompiledFile, ConfigurationSectionWritesTheWholeAreaWithoutPublics) {
  c.config.hasConfigSection = true;
  storeIntSetting(c.config.settings, 158, 4);  // TabWidth
  c.keys.section = {1, 0, 14, 0, 0, 0, 0, 0, 1, 0, 0x41, 0x02, 12, 0, 0, 0};
  c.keys.promptKeysOffset = 2;
  c.symbols.entryPoints[0]->address = 0;
  storeTextLine(c, "hello");
  setCode({150, 0, 0, 151});
  // prepareHeaders first sets the code offset to key tables plus publics. writeHeader then zeroes
  // the publics size and moves the offset back to the key tables' 16 bytes, because writeSections
  // leaves the table out under this header.
  ASSERT_TRUE(finish(true));
  Bytes file = written();
  ASSERT_EQ(file.size(), kConfigAreaSize + 5 + 16 + 4);
  EXPECT_EQ(file[9], kFileKindMacroWithConfig);
  EXPECT_EQ(Bytes(file.begin() + 10, file.begin() + 14), Bytes({0, 0, 0, 0}));
  EXPECT_EQ(file[26], 16);  // key tables
  EXPECT_EQ(file[32], 0);   // no publics table follows
  EXPECT_EQ(file[40], 16);  // so the code starts right after the key tables
  EXPECT_EQ(file[38], 4);
  for (size_t at : {44, 45, 46, 47}) EXPECT_EQ(file[at], 0) << at;  // the text is not counted
  EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 58), Bytes({2, 0, 0, 0}));
  EXPECT_EQ(Bytes(file.begin() + 50, file.begin() + 54), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(file[intSettingOffset(158)], 4);
  EXPECT_EQ(Bytes(file.begin() + kConfigAreaSize, file.begin() + kConfigAreaSize + 5), bytesOf("hello"));
  EXPECT_EQ(Bytes(file.end() - 4, file.end()), Bytes({150, 0, 0, 151}));
}

// Both options are needed: with only one of them set, usesConfigHeader still picks the whole area.
TEST_F(CompiledFile, NoConfigHeaderInSiModeKeepsTheShortHeader) {
  c.config.hasConfigSection = true;
  c.options.siMode = true;
  c.options.noConfigHeader = true;
  ASSERT_TRUE(finish(false));
  Bytes file = written();
  ASSERT_EQ(file.size(), 54u);
  EXPECT_EQ(file[9], kFileKindMacro);
}

TEST_F(CompiledFile, NothingIsWrittenAfterAnError) {
  c.diag.errorCount = 1;
  // The writer returns early without raising anything, so finish still succeeds and only the
  // missing file shows the effect.
  ASSERT_TRUE(finish(false));
  EXPECT_FALSE(platform.hasFile("/work/t.mac"));
}

TEST_F(CompiledFile, BurnInPreparesTheAreaButWritesNoFile) {
  c.options.burnIn = true;
  c.symbols.entryPoints[2]->address = 7;
  setCode({151});
  ASSERT_TRUE(finish(false));
  EXPECT_FALSE(platform.hasFile("/work/t.mac"));
  EXPECT_EQ(c.output.config[kEntryAddressOffset + 8], 7);
  EXPECT_EQ(c.output.config[kCodeSizeOffset], 1);
  // writeHeader, which sets the kind for a written file, is not reached on the burn-in path.
  EXPECT_EQ(c.output.config[kKindOffset], kFileKindBurnedIn);
}

TEST_F(CompiledFile, SourceLeftOpenIsTooManyFiles) {
  // Slot 0 belongs to the map file, so slot 1 is the first that counts as a source left open. The
  // check comes before the output file is opened.
  c.files.slots[1].isOpen = true;
  c.files.fileTop = 1;
  EXPECT_FALSE(finish(false));
  EXPECT_NE(platform.console().find("Too many files"), std::string::npos);
  EXPECT_FALSE(platform.hasFile("/work/t.mac"));
}

TEST_F(CompiledFile, FailedWriteLeavesNoFile) {
  struct Case {
    bool failWrite;
    long shortWriteAfter;
    const char* message;
  };
  // The file would be 50 + 4 + 16 = 70 bytes, so a limit of 60 lets the header and publics through
  // and runs out within the code.
  for (Case test : {Case{true, -1, "Error writing file '/work/t.mac'"}, Case{false, 60, "Disk full"}}) {
    MemoryPlatform p;
    p.failWrite = test.failWrite;
    p.shortWriteAfter = test.shortWriteAfter;
    Compiler fresh{p};
    fresh.options.quiet = true;
    fresh.names.sourceName = "/work/t.s";
    fresh.code.bytes.assign(16, 151);
    fresh.code.codeLength = 16;
    finishPublics(fresh);
    EXPECT_THROW(writeCompiledMacroFile(fresh), RunEnded);
    // The failed write kept the writer from reaching commitOutput, so the file is still marked
    // erase-on-close and goes away when it is closed here.
    closeRun(fresh);  // as the run's entry point does
    EXPECT_NE(p.console().find(test.message), std::string::npos) << test.message;
    EXPECT_FALSE(p.hasFile("/work/t.mac")) << test.message;
  }
}

}  // namespace
}  // namespace orc
