/*
 * Checks gotos and labels at the level of fixup records, symbols and code bytes. The tests load a
 * few names as source text, so that the first is the current token, then call emitGoto or
 * defineLabel directly. emitGoto takes its name from that token and moves on to the next, while
 * defineLabel gets name and position as arguments.
 */
#include "parse/labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/opcodes.h"
#include "compiler.h"
#include "support/fresh_compiler.h"

namespace orc {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads `text` as a procedure's statements; its first token becomes current.
void readStatements(FreshCompiler& fresh, const std::string& text) {
  // Must precede the first nextToken: the 'while' case needs its word read as a keyword, not as a
  // plain name.
  buildKeywordTable(fresh.c);
  fresh.platform.addFile("/work/t.s", text);
  ASSERT_EQ(openSource(fresh.c, "t.s", 0, 0, 0), 1);
  nextToken(fresh.c);
  fresh.c.symbols.compileContext = CompileContext::procedure;
}

class LabelsTest : public ::testing::Test, protected FreshCompiler {
 protected:
  void read(const std::string& text) { readStatements(*this, text); }

  Bytes code() const { return Bytes(c.code.bytes.begin(), c.code.bytes.begin() + c.code.codeLength); }
  const std::vector<FixupRecord>& local() const { return c.body.localFixups.records; }
};

TEST_F(LabelsTest, TwoForwardGotosShareOnePlaceholder) {
  read("done done");
  beginBody(c, 0);
  emitGoto(c, JMP);
  emitGoto(c, JMP);
  emitOp(c, HALT);
  ASSERT_EQ(local().size(), 2u);
  EXPECT_EQ(local()[0].target, -4);
  EXPECT_EQ(local()[1].target, -4);
  Symbol* label = findInScope(c, "DONE", c.symbols.local);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->kind, kKindLabel);
  EXPECT_EQ(label->address, -4);
  // FRAME fills bytes 0 to 2, the two long jumps 3 to 8 and HALT byte 9, so the label binds at 10.
  defineLabel(c, "done", 0, 2, 1);
  EXPECT_EQ(local()[0].target, 10);
  EXPECT_EQ(local()[1].target, 10);
  EXPECT_EQ(label->address, 10);
  EXPECT_EQ(label->flags & kFlagsDefined, kFlagsDefined);
  emitOp(c, RET);
  resolveFixups(c, false);
  // Each jump shrank from three bytes to two, which moves RET from 10 to 8. Offsets count from the
  // operand byte: 4 + 4 and 6 + 2 both give 8.
  EXPECT_EQ(code(), (Bytes{FRAME, 0, 0, JMPS, 4, JMPS, 2, HALT, RET}));
  EXPECT_EQ(platform.console(), "");
}

TEST_F(LabelsTest, ABackwardGotoAndALabelDefinedTwice) {
  read("top");
  beginBody(c, 0);
  defineLabel(c, "top", 0, 1, 1);
  FixupRecord marker = local()[0];
  EXPECT_EQ((std::vector<int32_t>{marker.kind, marker.origin, marker.target}),
            (std::vector<int32_t>{kAddressFixup, -1, 3}));
  emitOp(c, HALT);
  emitGoto(c, JMP);
  EXPECT_EQ(code(), (Bytes{FRAME, 0, 0, HALT, JMP, 2, 0}));
  EXPECT_EQ(local()[1].target, 3);
  // Names match without regard to case, so this is 'top' again; the message keeps the new spelling
  // and position.
  defineLabel(c, "Top", 0, 5, 2);
  EXPECT_EQ(platform.console(), "Error   2214  (5,2)      duplicate label 'Top'\n");
  EXPECT_EQ(c.diag.errorCount, 1);
}

TEST_F(LabelsTest, GotoMustNameALabel) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"count", "Error   2302  (1,1)      type mismatch error\n"},
      {"while", "Error   2342  (1,1)      Reserved keyword 'while'\n"},
  };
  for (const Case& test : cases) {
    FreshCompiler fresh;
    readStatements(fresh, test.source);
    bool existed = false;
    // 'while' is not in the local scope, so its case gets past the lookup to the keyword check.
    declareSymbol(fresh.c, "count", fresh.c.symbols.local, 0, 0, 1, 1, existed).kind = kKindVariable;
    EXPECT_THROW(emitGoto(fresh.c, JMP), RunEnded) << test.source;
    EXPECT_EQ(fresh.platform.console(), test.message);
  }
}

}  // namespace
}  // namespace orc
