#include "output/debug_info.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "codegen/opcodes.h"
#include "support/session.h"

namespace orc {
namespace {

using parse_test::Session;

// Every statement line below starts with an instruction that names its own
// line: `x = L` loads the literal L, a condition on line L loads the global
// `xL`. The jumps of the if, while and for statements are shortened when
// their bodies end, Tight has no frame (its FRAME is removed), Framed keeps
// one: the code moves down under the entries several times.
constexpr const char* kSource =
    "integer x, x4, x8, x12\n"             // 1
    "proc Tight()\n"                       // 2
    "  x = 3\n"                            // 3
    "  if x4 == 0\n"                       // 4
    "    x = 5\n"                          // 5
    "  else\n"                             // 6
    "    x = 7\n"                          // 7
    "  endif while x8 < 10\n"              // 8: the while starts here
    "    x = 9\n"                          // 9
    "  endwhile\n"                         // 10
    "  repeat x = 11\n"                    // 11
    "  until x12 > 12\n"                   // 12
    "end\n"                                // 13
    "proc Framed()\n"                      // 14
    "  integer n\n"                        // 15
    "  x = 17 n = x\n"                     // 16: two statements, the first checked
    "  x = 17\n"                           // 17
    "  Framed()\n"                         // 18
    "end\n"                                // 19
    "proc Main() Tight() Framed() end\n";  // 20

// The positions where an instruction of `code` starts.
std::set<int32_t> instructionStarts(const Bytes& code, const Compiler& c) {
  std::set<int32_t> starts;
  std::set<int32_t> data;  // the four globals at the start of the buffer
  for (const Symbol* s = c.symbols.global.first; s != nullptr; s = s->next)
    if (s->kind == kKindVariable && s->address >= 0) data.insert(s->address);
  size_t at = data.empty() ? 0 : static_cast<size_t>(*data.rbegin()) + 4;
  while (at < code.size()) {
    Instruction ins;
    if (decodeInstruction(code, at, ins) != DecodeStatus::ok) break;
    starts.insert(static_cast<int32_t>(at));
    at += static_cast<size_t>(ins.length);
  }
  return starts;
}

TEST(DebugLines, EachPointsAtTheFirstInstructionOfItsStatement) {
  Session s;
  s.c.options.debugInfo = true;
  s.compile(kSource);
  ASSERT_EQ(s.exitCode, 0) << s.platform.console();
  Bytes code = s.code();
  std::set<int32_t> starts = instructionStarts(code, s.c);
  std::map<int32_t, int32_t> globalOfLine;
  for (const Symbol* g = s.c.symbols.global.first; g != nullptr; g = g->next)
    if (g->name.size() > 1 && g->name[0] == 'x') globalOfLine[std::stoi(std::string(g->name.substr(1)))] = g->address;
  std::set<int32_t> linesSeen;
  for (const LineEntry& entry : s.c.lineTable.lineEntries) {
    SCOPED_TRACE("line " + std::to_string(entry.line));
    linesSeen.insert(entry.line);
    ASSERT_EQ(starts.count(entry.codeOffset), 1u) << "offset " << entry.codeOffset << " is inside an instruction";
    Instruction ins;
    ASSERT_EQ(decodeInstruction(code, static_cast<size_t>(entry.codeOffset), ins), DecodeStatus::ok);
    if (globalOfLine.count(entry.line) != 0) {
      EXPECT_EQ(ins.operand, globalOfLine[entry.line]) << ins.info->mnemonic;
    } else if (entry.line == 13 || entry.line == 19) {
      EXPECT_EQ(ins.opcode, RET);
    } else if (entry.line % 2 == 1) {
      EXPECT_EQ(ins.operand, entry.line) << ins.info->mnemonic;  // x = L loads L first
    }
  }
  // One entry per statement, `until`, and the procedures' starts and ends;
  // none for `repeat` and `else`.
  EXPECT_EQ(linesSeen, (std::set<int32_t>{2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 20}));
  const Symbol* tight = s.find("Tight", s.c.symbols.global);
  ASSERT_NE(tight, nullptr);
  EXPECT_NE(code[static_cast<size_t>(tight->address)], FRAME);
}

TEST(DebugLines, NothingIsCollectedOrWrittenWithoutTheOption) {
  Session s;
  s.compile(kSource);
  ASSERT_EQ(s.exitCode, 0);
  EXPECT_TRUE(s.c.lineTable.lineEntries.empty());
  EXPECT_TRUE(s.c.symbols.variableRecords.empty());
  std::string file = s.platform.fileContents("/work/t.mac");
  size_t codeSize = static_cast<uint8_t>(file[38]) | static_cast<size_t>(static_cast<uint8_t>(file[39])) << 8;
  EXPECT_EQ(file.size(), 50 + static_cast<size_t>(s.c.output.publics.bytes.size()) + codeSize);
}

// A record's length is one byte: a source-file record of a long path is cut
// to 255 characters instead of wrapping the length.
TEST(DebugRecords, ALongPathIsCutToTheLengthByte) {
  MemoryPlatform platform;
  Compiler c(platform);
  c.reader.includedFiles.push_back({"/" + std::string(300, 'p') + ".s", 1735732800, 0});  // 2025-01-01 12:00
  std::vector<std::string> records = debugRecordTexts(c);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], "   0   0   0   0   1");
  EXPECT_EQ(records[1].size(), kDebugRecordMax);
  EXPECT_EQ(records[1].substr(0, 16), "   15a216000/ppp");
}

}  // namespace
}  // namespace orc
