#include "readers/dump.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compiler.h"
#include "support/output_fixture.h"

namespace orc {
namespace {

using Bytes = std::vector<uint8_t>;

// Compiles nothing but writes, through the compiled-file writer, a file with
// one of everything: a text line, a key table with a built-in and a code
// binding, Main, a protected public, a jump, built-in calls, configuration
// accesses, a string and data bytes among the code.
class Orcdump : public OutputFixture {
 protected:
  void SetUp() override {
    OutputFixture::SetUp();
    setCode({
        150, 0, 0,          // FRAME 0
        12,                 // built-in 12
        0xF8, 0x13,         // built-in 275
        166, 5, 157, 165, 224,  // 5, PUSH, 1, ADD
        209, 2,             // JMPS to 0x000E
        151,                // RET
        151,                // Helper: RET
        0x9A, 0xFF,         // data
        186, 3, 0, 'a', 'b', '"',  // key body: LDLITSTR "ab\""
        153, 0, 0,          // CALL Main
        198, 158, 199, 11,  // QUERYINT TabWidth, QUERYSTR FindOptions
        151});
    c.symbols.entryPoints[0]->address = 0;
    declare("Helper", kFlagPublic | kFlagProtected | kFlagsDefined, 14);
    storeTextLine(c, "first line");
    // One table: <Ctrl A> runs built-in 12, <Ctrl K> the body at 0x0011.
    c.keys.section = {1, 0, 20, 0, 0, 0, 0, 0, 2, 0, 0x41, 0x02, 0x4B, 0x02, 12, 0, 0, 0, 0x11, 0x01, 0, 0};
  }
  Bytes write() {
    EXPECT_TRUE(finish(true));
    return written();
  }
};

TEST_F(Orcdump, ListsEveryPartOfACompiledMacro) {
  DumpResult result = dumpCompiledMacro(write());
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.listing,
            "header                50 bytes\n"
            "  signature           FF FF \"Qorix\"\n"
            "  version             12459\n"
            "  kind                0 compiled macro\n"
            "  Main                0x0000\n"
            "  WhenLoaded          none\n"
            "  WhenPurged          none\n"
            "  MainMenu            none\n"
            "  key tables          size 22  offset 0\n"
            "  publics             size 46  offset 22\n"
            "  code                size 31  offset 68\n"
            "  text                size 10  first line 10\n"
            "\n"
            "sections                 offset    size\n"
            "  header                      0      50\n"
            "  first text line            50      10\n"
            "  key tables                 60      22\n"
            "  publics                    82      46\n"
            "  code                      128      31\n"
            "  end of file               159\n"
            "\n"
            "first text line       \"first line\"\n"
            "\n"
            "key tables            22 bytes, 1 table\n"
            "  table 1             source keys, 20 bytes at offset 2\n"
            "    <Ctrl A>          0x0241  built-in 12 CReturn\n"
            "    <Ctrl K>          0x024B  code 0x0011\n"
            "\n"
            "publics               46 bytes, 2 entries\n"
            "  0x0000  main       ++main++\n"
            "  0x000E  protected  Helper\n"
            "\n"
            "code                  31 bytes\n"
            "Main:\n"
            "  0000  96 00 00           FRAME           0\n"
            "  0003  0C                 BUILTIN         12 CReturn\n"
            "  0004  F8 13              BUILTINPAGE     275 WriteLine\n"
            "  0006  A6 05              LDLITBYTE       5\n"
            "  0008  9D                 PUSH\n"
            "  0009  A5                 LDLIT1\n"
            "  000A  E0                 ADD\n"
            "  000B  D1 02              JMPS            +2 -> 0x000E\n"
            "  000D  97                 RET\n"
            "Helper:\n"
            "  000E  97                 RET\n"
            "  000F  9A FF              db              0x9A 0xFF\n"
            "key <Ctrl K>:\n"
            "  0011  BA 03 00 61 62 22  LDLITSTR        \"ab\\\"\"\n"
            "  0017  99 00 00           CALL            0x0000 Main\n"
            "  001A  C6 9E              QUERYINT        158 TabWidth\n"
            "  001C  C7 0B              QUERYSTR        11 FindOptions\n"
            "  001E  97                 RET\n");
}

TEST_F(Orcdump, ConfigurationAreaShowsItsFieldsAndChangedSettings) {
  c.config.hasConfigSection = true;
  storeIntSetting(c.config.settings, 158, 4);
  storeIntSetting(c.config.settings, 24, 9);
  storeStringSetting(c.config.settings, 11, "IX");
  c.keys.promptKeysOffset = 2;
  DumpResult result = dumpCompiledMacro(write());
  EXPECT_EQ(result.error, "");
  const char* expectedLines[] = {
      "  kind                1 compiled macro with configuration area\n",
      "  publics             size 0  offset 22\n",
      "  code                size 31  offset 22\n",
      "  text                size 0  first line 0\n",
      "  key-assignment help none\n",
      "  prompt keys table   offset 2\n",
      "  settings burned     never\n",
      "  interface source    \"\"\n",
      "  settings            differing from the defaults:\n"
      "    string 11 FindOptions          \"IX\" (default \"I\")\n"
      "    word 24 (no variable)          9 (default 0)\n"
      "    word 158 TabWidth              4 (default 8)\n\n",
      "  configuration area          0    4003\n"
      "  text (not counted)       4003      10\n"
      "  key tables               4013      22\n"
      "  code                     4035      31\n"
      "  end of file              4066\n",
      "       0  66 69 72 73 74 20 6C 69 6E 65                   first line\n",
      "Main:\n  0000  96 00 00           FRAME           0\n",
  };
  for (const char* line : expectedLines) EXPECT_NE(result.listing.find(line), std::string::npos) << line;
  EXPECT_EQ(result.listing.find("\npublics "), std::string::npos);
}

TEST_F(Orcdump, DefaultSettingsAreSaidToBeDefaults) {
  c.config.hasConfigSection = true;
  DumpResult result = dumpCompiledMacro(write());
  EXPECT_EQ(result.error, "");
  EXPECT_NE(result.listing.find("  settings            all at their defaults\n"), std::string::npos);
}

TEST_F(Orcdump, SettingsAreaAloneHasNoSections) {
  c.config.hasConfigSection = true;
  Bytes file = write();
  file.resize(kConfigAreaSize);
  DumpResult result = dumpCompiledMacro(file);
  EXPECT_EQ(result.error, "");
  EXPECT_NE(result.listing.find("no sections follow: the configuration area alone\n"), std::string::npos);
}

// The debugger information: a kind-4 header and length-prefixed records.
Bytes debugInformation(std::initializer_list<std::string> records) {
  Bytes info(kHeaderSize, 0);
  const uint8_t header[] = {0xFF, 0xFF, 'Q', 'o', 'r', 'i', 'x', 0xAB, 0x30, 4};
  std::copy(std::begin(header), std::end(header), info.begin());
  for (const std::string& record : records) {
    info.push_back(static_cast<uint8_t>(record.size()));
    for (char ch : record) info.push_back(static_cast<uint8_t>(ch));
  }
  return info;
}

TEST_F(Orcdump, DebuggerRecordsFollowTheCode) {
  Bytes file = write();
  Bytes info = debugInformation({"   0   0   0   1   0", " 1  1e   6", "extra"});
  file.insert(file.end(), info.begin(), info.end());
  DumpResult result = dumpCompiledMacro(file);
  EXPECT_EQ(result.error, "");
  EXPECT_NE(result.listing.find("  debugger information      159      88\n  end of file               247\n"),
            std::string::npos);
  // Listed by kind as the counts record tells, each with its text; what
  // the counts do not account for is listed as unexpected.
  EXPECT_NE(result.listing.find("debugger information  88 bytes\n"
                                "  counts              0 procedures, 0 locals, 0 globals, 1 lines, 0 files  "
                                "\"   0   0   0   1   0\"\n"
                                "  line 6              0x001E  file 1  \" 1  1e   6\"\n"
                                "  unexpected          \"extra\"\n"),
            std::string::npos)
      << result.listing;
  // The same records alone, as the bind-mode compile writes them.
  DumpResult alone = dumpCompiledMacro(info);
  EXPECT_EQ(alone.error, "");
  EXPECT_NE(alone.listing.find("  kind                4 debugger information\n"), std::string::npos);
}

TEST_F(Orcdump, InterfacePartHasTheAreaHeadAndNoText) {
  c.config.hasConfigSection = true;
  Bytes area = write();
  // What burn-in appends to the editor: the area's first 329 bytes, the key
  // tables, the publics and the code.
  Bytes part(area.begin(), area.begin() + kInterfaceHeadSize);
  part[kKindOffset] = kFileKindBurnedIn;
  part[kCodeOffsetOffset] = 22 + 4;
  part[kPublicsSizeOffset] = 4;
  Bytes keys(area.begin() + kConfigAreaSize + 10, area.begin() + kConfigAreaSize + 32);
  part.insert(part.end(), keys.begin(), keys.end());
  for (uint8_t b : {4, 0, 0, 0, 151}) part.push_back(b);
  part[kCodeSizeOffset] = 1;
  DumpResult result = dumpCompiledMacro(part);
  EXPECT_EQ(result.error, "");
  EXPECT_NE(result.listing.find("  kind                5 interface part\n"), std::string::npos);
  EXPECT_NE(result.listing.find("publics               4 bytes, 0 entries\n"), std::string::npos);
  EXPECT_NE(result.listing.find("  0000  97                 RET\n"), std::string::npos);
}

TEST_F(Orcdump, SecondLevelKeysAreListedBeneathTheirPrefix) {
  // <Ctrl K> <B> runs built-in 3; the second level's name is the prefix's
  // display text (modifier byte 2, "K") with its zero byte.
  c.keys.section = {1, 0, 26, 0, 0, 0,                       // count, table head
                        0, 0, 1, 0, 0x4B, 0x02, 10, 0, 0, 0x80,  // first level: <Ctrl K> -> level at 10
                        3, 2, 'K', 0, 1, 0, 0x42, 0, 3, 0, 0, 0};
  DumpResult result = dumpCompiledMacro(write());
  EXPECT_EQ(result.error, "");
  EXPECT_NE(result.listing.find("    <Ctrl K>          0x024B  second level at 10\n"
                                "      level \"\\x02K\" length 3\n"
                                "      <B>             0x0042  built-in 3 BackSpace\n"),
            std::string::npos)
      << result.listing;
}

// Two prefixes that share one second level: it is listed once, so that a
// small table cannot make the listing grow with the square of its size.
TEST_F(Orcdump, ASharedSecondLevelIsListedOnce) {
  c.keys.section = {1, 0, 32, 0, 0, 0,                       // count, table head
                        0, 0, 2, 0, 0x4B, 0x02, 0x4C, 0x02,      // first level: <Ctrl K>, <Ctrl L>
                        16, 0, 0, 0x80, 16, 0, 0, 0x80,          // both -> level at 16
                        3, 2, 'K', 0, 1, 0, 0x42, 0, 3, 0, 0, 0};
  DumpResult result = dumpCompiledMacro(write());
  EXPECT_EQ(result.error, "");
  EXPECT_NE(result.listing.find("    <Ctrl K>          0x024B  second level at 16\n"
                                "      level \"\\x02K\" length 3\n"
                                "      <B>             0x0042  built-in 3 BackSpace\n"
                                "    <Ctrl L>          0x024C  second level at 16, listed above\n"),
            std::string::npos)
      << result.listing;
}

// Levels that overlap are refused: without that, a table of a few thousand
// bytes could list the same entries again at every offset its prefixes name.
TEST_F(Orcdump, OverlappingKeyLevelsAreAnError) {
  c.keys.section = {1, 0, 48, 0, 0, 0,                      // count, table head
                        0, 0, 2, 0, 0x4B, 0x02, 0x4C, 0x02,     // first level: <Ctrl K>, <Ctrl L>
                        16, 0, 0, 0x80, 22, 0, 0, 0x80,         // -> levels at 16 and at 22
                        0, 0, 2, 0, 0x41, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0,  // 16: two entries
                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};    // 22, inside them: three entries
  EXPECT_EQ(dumpCompiledMacro(write()).error, "a key level overlaps another");
}

// Writes the fixture's file and applies `damage` to it.
struct DamageCase {
  const char* what;
  void (*damage)(Bytes& file);
  const char* error;
};

TEST_F(Orcdump, DamagedFilesGetAClearError) {
  const DamageCase cases[] = {
      {"empty", [](Bytes& f) { f.clear(); }, "too short for a compiled macro file"},
      {"no signature", [](Bytes& f) { f[2] = 'q'; }, "no signature: not a compiled macro file"},
      {"other version", [](Bytes& f) { f[7] = 0xAC; }, "version 12460, expected 12459"},
      {"unknown kind", [](Bytes& f) { f[9] = 7; }, "unknown kind 7"},
      {"header cut", [](Bytes& f) { f.resize(30); }, "the header needs 50 bytes, the file has 30"},
      {"area cut", [](Bytes& f) { f[9] = 1; }, "the header needs 4003 bytes, the file has 159"},
      {"code cut", [](Bytes& f) { f.pop_back(); }, "the sections need 159 bytes, the file has 158"},
      {"trailing bytes", [](Bytes& f) { f.push_back(0); }, "1 bytes after the code are not debugger information"},
      {"first line too long", [](Bytes& f) { f[46] = 11; }, "first text line size 11 exceeds the text size 10"},
      {"offsets", [](Bytes& f) { f[34] = 23; }, "publics offset 23, expected 22 (after the key tables)"},
      {"code offset", [](Bytes& f) { f[40] = 0; }, "code offset 0, expected 68 (after the publics)"},
      {"key table size", [](Bytes& f) { f[62] = 40; }, "key table 1 has the impossible size 40"},
      {"key entries", [](Bytes& f) { f[68] = 9; }, "a key level's entries run past the end of its table"},
      {"publics size", [](Bytes& f) { f[82] = 45; }, "the publics table says 45 bytes, its section has 46"},
      {"public reserved", [](Bytes& f) { f[82 + 4 + 6] = 1; }, "a public entry's reserved bytes are not zero"},
      {"public name", [](Bytes& f) { f[82 + 4 + 13] = 9; }, "a public entry's length 20 does not match its name"},
      {"public count", [](Bytes& f) { f[84] = 3; }, "a public entry runs past the table"},
  };
  Bytes valid = write();
  for (const DamageCase& test : cases) {
    Bytes file = valid;
    test.damage(file);
    EXPECT_EQ(dumpCompiledMacro(file).error, test.error) << test.what;
  }
}

TEST_F(Orcdump, DamagedDebuggerRecordsGetAClearError) {
  Bytes file = write();
  Bytes info = debugInformation({"abc"});
  info.back() = 'x';
  info[kHeaderSize] = 5;  // says 5 bytes, 3 follow
  file.insert(file.end(), info.begin(), info.end());
  EXPECT_EQ(dumpCompiledMacro(file).error, "debugger record 1 runs past the end of the file");
}

// No cut, no random content and no damaged byte makes the dumper read
// outside the file (the sanitizer build checks that) or loop; every cut
// that loses part of the sections is reported, and a file that passes has
// been explained to its end.
TEST_F(Orcdump, FuzzedAndCutFilesNeverBreakTheDumper) {
  Bytes valid = write();
  Bytes info = debugInformation({"   1   0   0   1   1", "xy"});
  valid.insert(valid.end(), info.begin(), info.end());
  for (size_t length = 0; length < valid.size(); ++length) {
    DumpResult result = dumpCompiledMacro(std::span<const uint8_t>(valid.data(), length));
    if (length < 159) {
      EXPECT_NE(result.error, "") << "cut at " << length;
    }
  }
  std::mt19937 random(12459);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    Bytes file = valid;
    for (int i = 0; i <= round % 4; ++i) file[random() % file.size()] = static_cast<uint8_t>(byte(random));
    DumpResult damaged = dumpCompiledMacro(file);
    if (damaged.error.empty() && file[kKindOffset] != kFileKindDebugInfo) {
      EXPECT_NE(damaged.listing.find("  end of file"), std::string::npos) << "round " << round;
    }
    Bytes noise(10 + random() % 300);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(byte(random));
    bool signed_ = round % 2 == 0;
    if (signed_) std::copy(valid.begin(), valid.begin() + 10, noise.begin());
    DumpResult result = dumpCompiledMacro(noise);
    if (signed_) {
      EXPECT_NE(result.error, "") << "round " << round;
    } else {
      EXPECT_EQ(result.error, "no signature: not a compiled macro file") << "round " << round;
    }
  }
}

}  // namespace
}  // namespace orc
