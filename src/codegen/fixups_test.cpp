/*
 * Exercises the fixup code on a bare compiler: tests emit instructions by hand, let jumps and
 * addresses be recorded as fixups, resolve them, and compare bytes, records, line offsets and
 * console text with literal values. A body goes through beginBody, the emitters, bindPlaceholder
 * and resolveFixups with false for its local jumps, then finishFrame for its FRAME. resolveFixups
 * with true writes the absolute addresses of the global table, which outlives the body. Most
 * expected numbers rest on two facts: a FRAME fills positions 0 to 2 of a body at 0, so a jump
 * behind it has its operand at 4, and a displacement counts from the operand's position, not from
 * the end of the instruction.
 */
#include "codegen/fixups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codegen/code_buffer.h"
#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "support/fresh_compiler.h"

namespace orc {
namespace {

using Bytes = std::vector<uint8_t>;
using Shift = std::pair<int32_t, int32_t>;

// The debugger's line table watches every code offset below this; where
// its entries end up shows how the code moved.
constexpr int32_t kWatchedOffsets = 64;

// The offsets of the watched entries after the code moved down by `shifts`
// (after, amount), one after the other.
std::vector<int32_t> offsetsAfter(const std::vector<Shift>& shifts) {
  std::vector<int32_t> offsets;
  for (int32_t offset = 0; offset < kWatchedOffsets; ++offset) offsets.push_back(offset);
  // Shifts apply in sequence, so a later `after` is a position in code that has already moved:
  // operands emitted at 6, 12 and 18 that lose one byte each are written {6, 1}, {11, 1}, {16, 1}.
  // An entry exactly at `after` stays.
  for (auto [after, amount] : shifts)
    for (int32_t& offset : offsets)
      if (offset > after) offset -= amount;
  return offsets;
}

// The left side is taken by value, so a shared prefix such as `frame` can start several expected
// sequences without being changed.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Parentheses are needed here: with braces the count would become the first of two elements.
Bytes zeros(int count) { return Bytes(static_cast<size_t>(count), 0); }

// A fresh compiler with a full code buffer, compiling a procedure body; the
// current token stands at line 7, column 3 unless a source is read.
class FixupsTest : public ::testing::Test, protected FreshCompiler {
 protected:
  void SetUp() override {
    c.diag.sourceNames = {"t.s"};
    // In a procedure context emitJump records into the local table; tests of global jumps switch
    // to topLevel themselves.
    c.symbols.compileContext = CompileContext::procedure;
    // Messages that report at the current token show this position as (7,3).
    c.token.line = 7;
    c.token.column = 3;
    for (int32_t offset = 0; offset < kWatchedOffsets; ++offset) c.lineTable.lineEntries.push_back({1, 1, offset});
  }

  // Reads `text` as the source; its first token becomes current.
  void read(const std::string& text) {
    c.diag.sourceNames.clear();
    buildKeywordTable(c);
    platform.addFile("/work/t.s", text);
    ASSERT_EQ(openSource(c, "t.s", 0, 0, 0), 1);
    nextToken(c);
  }

  std::vector<int32_t> lineOffsets() const {
    std::vector<int32_t> offsets;
    for (const LineEntry& entry : c.lineTable.lineEntries) offsets.push_back(entry.codeOffset);
    return offsets;
  }

  // The buffer is larger than the code in it, so only the first codeLength bytes are compared.
  Bytes code() const { return Bytes(c.code.bytes.begin(), c.code.bytes.begin() + c.code.codeLength); }
  const std::vector<FixupRecord>& local() { return settledLocalFixups(c); }
  const std::vector<FixupRecord>& global() const { return c.fixups.globalFixups.records; }
  int32_t here() const { return c.code.codeLength; }

  // True when the step stopped the run by throwing RunEnded. Any other exception passes through
  // and fails the test. The compiler keeps the state the step left, so a test that goes on
  // afterwards must reset the diagnostics.
  static bool endsRun(const std::function<void()>& step) {
    try {
      step();
      return false;
    } catch (const RunEnded&) {
      return true;
    }
  }
};

TEST_F(FixupsTest, PlaceholderIdsCountDownFromMinusFourPerTable) {
  EXPECT_EQ(newPlaceholder(c, c.body.localFixups), -4);
  EXPECT_EQ(newPlaceholder(c, c.body.localFixups), -5);
  EXPECT_EQ(newPlaceholder(c, c.fixups.globalFixups), -4);
  // Local ids may start over because beginBody empties the local table. Global records stay across
  // bodies, so their ids must remain distinct and go on to -5.
  beginBody(c, 0);
  EXPECT_EQ(newPlaceholder(c, c.body.localFixups), -4);
  EXPECT_EQ(newPlaceholder(c, c.fixups.globalFixups), -5);  // never reset
}

TEST_F(FixupsTest, PlaceholderIdsThatWrappedAroundAreAnOverflow) {
  c.body.localFixups.nextId = INT32_MIN;
  // Stepping below INT32_MIN wraps to INT32_MAX, and that id is still handed out; it is the
  // following call that ends the run.
  EXPECT_EQ(newPlaceholder(c, c.body.localFixups), INT32_MAX);
  EXPECT_TRUE(endsRun([&] { newPlaceholder(c, c.body.localFixups); }));
  EXPECT_EQ(platform.console(), "Error   2337  (7,3)      Fixup table overflow\n");
}

TEST_F(FixupsTest, JumpsAreRecordedInTheTableOfTheirContext) {
  EXPECT_EQ(emitJump(c, JMP, kNewPlaceholder, false), -4);
  // Until it is resolved, the operand holds 2, the displacement from the operand at 1 to the
  // position right behind the instruction.
  EXPECT_EQ(code(), (Bytes{JMP, 2, 0}));
  ASSERT_EQ(local().size(), 1u);
  const FixupRecord& record = local()[0];
  EXPECT_EQ((std::vector<int32_t>{record.live, record.kind, record.origin, record.target, record.file, record.line,
                                  record.column}),
            (std::vector<int32_t>{1, JMP, 1, -4, 0, 7, 3}));
  c.symbols.compileContext = CompileContext::topLevel;
  // The first jump took positions 0 to 2, so this opcode is at 3 and its operand, the recorded
  // origin, at 4.
  emitJump(c, JMPT, 0, false);
  ASSERT_EQ(global().size(), 1u);
  EXPECT_EQ(global()[0].origin, 4);
  // Passing -1 asks for a new placeholder. The global table has handed out none so far, because
  // the jump before it had the known target 0, so the id is -4.
  addAddressFixup(c, 9, -1);
  EXPECT_EQ(global()[1].kind, kAddressFixup);
  EXPECT_EQ(global()[1].target, -4);
  // A marker goes into the local table even at top level, which makes it the second local record
  // after the JMP.
  addMarker(c, kAddressFixup, -1, 12);
  EXPECT_EQ(local().size(), 2u);
  EXPECT_EQ(c.body.localFixups.count, 2);
  EXPECT_EQ(c.body.localFixups.capacity, kFixupGrowth);
}

TEST_F(FixupsTest, ANotBeforeAConditionalJumpMergesIntoTheOppositeJump) {
  struct Case {
    uint8_t op;
    bool merge, plain;
    Bytes tail;  // after the variable's load
  } cases[] = {
      {JMPF, true, false, {JMPT, 2, 0}},       {JMPT, true, false, {JMPF, 2, 0}},
      {JMPF, false, false, {NOT, JMPF, 2, 0}}, {JMP, true, false, {NOT, JMP, 2, 0}},
      {JMPF, true, true, {NOT, JMPF, 2, 0}},
  };
  for (const Case& test : cases) {
    // Code and table are cleared together; records left from the previous case would point into
    // code that is gone.
    truncateCode(c, 0);
    c.body.localFixups = FixupTable{};
    c.body.plainJumps = test.plain;
    emitLoadVar(c, false, -4);
    emitOp(c, NOT);
    emitJump(c, test.op, -1, test.merge);
    // The load of offset -4 takes two bytes, 0xFC being -4 as a signed byte. The NOT disappears
    // only if merging was asked for, plain jumps are off and the jump is conditional; otherwise it
    // stays in front of the requested jump.
    EXPECT_EQ(code(), (Bytes{LDLOCALB, 0xFC} + test.tail)) << int{test.op} << test.merge << test.plain;
    EXPECT_EQ(local().back().kind, test.op);  // the requested kind, even when flipped
  }
}

TEST_F(FixupsTest, AMergedNotMovesAKnownTargetAtOrAfterItBackByOne) {
  emitLoadVar(c, false, -4);
  emitOp(c, NOT);  // at 2
  // Taking out the NOT at 2 pulls the code behind it down by one, so target 2 becomes 1. In the
  // second half target 1 lies before the NOT and is returned unchanged.
  EXPECT_EQ(emitJump(c, JMPT, 2, true), 1);
  truncateCode(c, 2);
  emitOp(c, NOT);
  EXPECT_EQ(emitJump(c, JMPT, 1, true), 1);
}

TEST_F(FixupsTest, JumpsLandingOnAJumpAreThreaded) {
  enum Expect { kTarget, kAfter, kUnchanged };
  struct Case {
    uint8_t first;  // the kind of the jump that lands on the second
    uint8_t second;
    bool plain;
    Expect expect;
  } cases[] = {
      {JMPF, JMPF, false, kTarget}, {JMPT, JMPF, false, kAfter},  {JMP, JMPF, false, kUnchanged},
      {JMPT, JMPT, false, kTarget}, {JMPF, JMPT, false, kAfter},  {JMP, JMPT, false, kUnchanged},
      {JMPF, JMP, false, kTarget},  {JMPT, JMP, false, kTarget},  {JMP, JMP, false, kTarget},
      {JMPF, JMPF, true, kUnchanged},
  };
  for (const Case& test : cases) {
    truncateCode(c, 0);
    c.body.localFixups = FixupTable{};
    c.body.plainJumps = false;
    // The first jump fills 0 to 2 and is bound to 3, exactly where the second one will start.
    // Threading happens when that second jump is emitted, which is why plainJumps is set only
    // after this line.
    bindPlaceholder(c, emitJump(c, test.first, -1, false), 3);
    c.body.plainJumps = test.plain;
    int32_t target = emitJump(c, test.second, -1, false);
    // With the same condition, or an unconditional second jump, the first takes over the second's
    // target, here a placeholder still unbound. With the opposite condition the second jump would
    // fall through, so the first goes to 6, right behind it. A JMP onto a conditional jump can't
    // know the outcome and stays at 3.
    int32_t expected = test.expect == kTarget ? target : test.expect == kAfter ? 6 : 3;
    EXPECT_EQ(local()[0].target, expected) << int{test.first} << " " << int{test.second} << test.plain;
  }
}

// A body with one jump at displacement `displacement` (before shortening),
// forward from the first instruction or backward to it, then RET.
Bytes bodyWithJump(Compiler& c, int displacement) {
  beginBody(c, 0);
  if (displacement > 0) {
    int32_t id = emitJump(c, JMP, kNewPlaceholder, false);
    // The operand is at 4, so the target must be 4 + displacement. With 6 bytes emitted so far,
    // displacement 127 needs 125 zeros and binds to 131.
    emitZeros(c, 4 + displacement - c.code.codeLength);
    bindPlaceholder(c, id, c.code.codeLength);
  } else {
    // Displacement -128 gives 127 zeros from 3 on, the opcode at 130 and the operand at 131, and 3
    // - 131 is -128.
    emitZeros(c, -displacement - 1);
    emitJump(c, JMP, 3, false);
  }
  emitOp(c, RET);
  resolveFixups(c, false);
  return Bytes(c.code.bytes.begin(), c.code.bytes.begin() + c.code.codeLength);
}

TEST_F(FixupsTest, AJumpIsShortenedWhenItsDisplacementFitsAByte) {
  const Bytes frame = {FRAME, 0, 0};
  // The fit is judged before the jump's own byte is dropped: 127 is shortened and then reads 126,
  // while 128 stays long although dropping the byte would have made it 127. A backward jump's
  // dropped byte lies behind its target, so -128 stays -128.
  struct Case {
    int displacement;
    Bytes expected;
  } cases[] = {
      {127, frame + Bytes{JMPS, 126} + zeros(125) + Bytes{RET}},
      {128, frame + Bytes{JMP, 128, 0} + zeros(126) + Bytes{RET}},
      {-128, frame + zeros(127) + Bytes{JMPS, 0x80, RET}},
      {-129, frame + zeros(128) + Bytes{JMP, 0x7F, 0xFF, RET}},
  };
  for (const Case& test : cases) {
    truncateCode(c, 0);
    EXPECT_EQ(bodyWithJump(c, test.displacement), test.expected) << test.displacement;
  }
}

TEST_F(FixupsTest, AnEarlierShorteningCanBringABackwardJumpInRange) {
  beginBody(c, 0);
  bindPlaceholder(c, emitJump(c, JMP, kNewPlaceholder, false), 6);  // displacement 2
  emitZeros(c, 125);
  emitJump(c, JMP, 3, false);  // displacement -129, -128 once the first is short
  emitOp(c, RET);
  // The second operand is emitted at 132 and moves to 131 when the first jump loses a byte. Its
  // displacement is therefore judged as 3 - 131 = -128, which fits.
  resolveFixups(c, false);
  EXPECT_EQ(code(), (Bytes{FRAME, 0, 0, JMPS, 1} + zeros(125) + Bytes{JMPS, 0x80, RET}));
}

TEST_F(FixupsTest, AJumpJudgedLongStaysLongWhenALaterOneShrinksItsSpan) {
  beginBody(c, 0);
  int32_t outer = emitJump(c, JMP, kNewPlaceholder, false);            // operand at 4
  bindPlaceholder(c, emitJump(c, JMP, kNewPlaceholder, false), 9);      // displacement 2
  emitZeros(c, 123);
  bindPlaceholder(c, outer, here());                       // 132: displacement 128
  emitOp(c, RET);
  // The outer jump is judged at 128, before the inner one drops its byte. The final displacement
  // of 127 would fit a byte, but the decision isn't taken again; only the operand follows the
  // move.
  resolveFixups(c, false);
  EXPECT_EQ(code(), (Bytes{FRAME, 0, 0, JMP, 127, 0, JMPS, 1} + zeros(123) + Bytes{RET}));
}

TEST_F(FixupsTest, ABodyOfShortJumpsShrinksByOneBytePerJump) {
  beginBody(c, 0);
  emitLoadVar(c, false, -4);
  int32_t elsePart = emitJump(c, JMPF, kNewPlaceholder, true);
  emitLoadInt(c, 1);
  emitStoreVar(c, false, -8);
  int32_t endPart = emitJump(c, JMP, kNewPlaceholder, false);
  bindPlaceholder(c, elsePart, here());
  emitLoadInt(c, 0);
  emitStoreVar(c, false, -8);
  bindPlaceholder(c, endPart, here());
  emitJump(c, JMP, 3, false);  // threads the jump to the end on to 3
  emitOp(c, RET);
  ASSERT_EQ(c.code.codeLength, 21);
  EXPECT_EQ(local()[1].target, 3);
  resolveFixups(c, false);
  // After the three drops the operands lie at 6, 11 and 16. The else part moved from 14 to 12,
  // giving 12 - 6 = 6; the two jumps back to 3 give -8 (0xF8) and -13 (0xF3).
  EXPECT_EQ(code(), (Bytes{FRAME, 0, 0, LDLOCALB, 0xFC, JMPFS, 6, LDLIT1, STLOCALB, 0xF8, JMPS, 0xF8, LDLIT0,
                           STLOCALB, 0xF8, JMPS, 0xF3, RET}));
  EXPECT_EQ(lineOffsets(), offsetsAfter({{6, 1}, {11, 1}, {16, 1}}));
  EXPECT_EQ(c.body.bodyShrink, 18);
}

// Each jump spans the bytes that all the later ones drop.
TEST_F(FixupsTest, NestedJumpsToOneEndAllShortenAndLandOnIt) {
  beginBody(c, 0);
  std::vector<int32_t> ids;
  for (int i = 0; i < 8; ++i) ids.push_back(emitJump(c, JMP, kNewPlaceholder, false));
  addAddressFixup(c, here(), 2);  // behind every dropped byte
  for (int32_t id : ids) bindPlaceholder(c, id, here());
  emitOp(c, RET);
  resolveFixups(c, false);
  Bytes expected = {FRAME, 0, 0};
  // The common end moves from 27 to 19 and the operands end up at 4, 6, 8 and so on, so the first
  // displacement is 19 - 4 = 15 and the following ones fall by 2.
  for (int i = 0; i < 8; ++i) expected = expected + Bytes{JMPS, static_cast<uint8_t>(15 - 2 * i)};
  EXPECT_EQ(code(), expected + Bytes{RET});
  EXPECT_EQ(global()[0].origin, 19);
}

TEST_F(FixupsTest, ShorteningMovesGlobalRecordsBehindTheJump) {
  beginBody(c, 0);
  int32_t skip = emitJump(c, JMP, kNewPlaceholder, false);
  emitOp(c, LDLITINT);
  addAddressFixup(c, here(), 2);
  emitWord(c, 0);
  bindPlaceholder(c, skip, here());
  emitOp(c, RET);
  resolveFixups(c, false);
  // The address operand was emitted at 7 and moved down with the code. Without that move the
  // global pass below would write the address one byte too far on.
  EXPECT_EQ(global()[0].origin, 6);
  resolveFixups(c, true);
  EXPECT_EQ(code(), (Bytes{FRAME, 0, 0, JMPS, 4, LDLITINT, 2, 0, RET}));
}

TEST_F(FixupsTest, TheFrameIsPatchedOrRemoved) {
  // The frame size is locals plus temporaries: 300 + 2 = 302 is stored as 0x2E, 0x01, low byte
  // first. A size of 0 removes the FRAME, but PARAMS stays.
  struct Case {
    int32_t params, locals, temps;
    Bytes expected;
  } cases[] = {
      {0, 8, 0, {FRAME, 8, 0, RET}},
      {0, 0, 6, {FRAME, 6, 0, RET}},
      {0, 300, 2, {FRAME, 0x2E, 0x01, RET}},
      {0, 0, 0, {RET}},
      {4, 0, 6, {PARAMS, 4, 0, FRAME, 6, 0, RET}},
      {4, 0, 0, {PARAMS, 4, 0, RET}},
  };
  for (const Case& test : cases) {
    truncateCode(c, 0);
    beginBody(c, test.params);
    EXPECT_EQ(c.body.paramBytes, test.params);
    c.body.localsSize = test.locals;
    c.body.temps.maxTemp = test.temps;
    emitOp(c, RET);
    resolveFixups(c, false);
    // The second argument is where the FRAME starts: 3 when the three bytes of PARAMS come first,
    // else 0.
    finishFrame(c, test.params != 0 ? 3 : 0);
    EXPECT_EQ(code(), test.expected) << test.params << " " << test.locals << " " << test.temps;
  }
}

TEST_F(FixupsTest, ARemovedFrameMovesGlobalFixupsBehindItByThree) {
  c.symbols.compileContext = CompileContext::topLevel;
  emitZeros(c, 10);
  addAddressFixup(c, 2, 50);    // before the body, pointing behind its start
  addAddressFixup(c, 4, 10);    // pointing at the body's start
  c.symbols.compileContext = CompileContext::procedure;
  beginBody(c, 0);              // FRAME at 10
  emitOp(c, LDLITINT);
  int32_t id = addAddressFixup(c, here(), -1);
  // The operand carries the low 16 bits of the placeholder, -4 as 0xFC, 0xFF. Local resolution
  // leaves it alone, so it is still there at the end.
  emitWord(c, static_cast<uint32_t>(id));
  emitOp(c, RET);
  resolveFixups(c, false);
  finishFrame(c, 0);
  EXPECT_EQ(code(), (zeros(10) + Bytes{LDLITINT, 0xFC, 0xFF, RET}));
  std::vector<Shift> origins;
  for (const FixupRecord& record : global()) origins.emplace_back(record.origin, record.target);
  // Positions behind the FRAME at 10 drop by 3: target 50 becomes 47 and origin 14 becomes 11.
  // Target 10 is the body's start and stays, and the placeholder -4 isn't a position, so it
  // doesn't move either.
  EXPECT_EQ(origins, (std::vector<Shift>{{2, 47}, {4, 10}, {11, -4}}));
  EXPECT_EQ(lineOffsets(), offsetsAfter({{10, 3}}));
}

TEST_F(FixupsTest, UnboundAndDisorderedRecordsAreUndefinedFixups) {
  beginBody(c, 0);
  emitJump(c, JMP, kNewPlaceholder, false);
  addMarker(c, JMP, 2, 300);  // behind the record before it
  emitOp(c, RET);
  // Both faults are reported in one pass without ending the run, at position (0,0) instead of the
  // current token.
  resolveFixups(c, false);
  EXPECT_EQ(platform.console(),
            "Error   2225  (0,0)      Undefined Fixup  Origin: 4   Destination: -4\n"
            "Error   2225  (0,0)      Undefined Fixup  Origin: 2   Destination: 300\n");
  EXPECT_EQ(c.diag.errorCount, 2);
}

TEST_F(FixupsTest, NothingIsResolvedOnceAnErrorWasCounted) {
  beginBody(c, 0);
  bindPlaceholder(c, emitJump(c, JMP, kNewPlaceholder, false), 6);
  emitOp(c, RET);
  // With an error already counted, resolveFixups leaves even this short jump in its long form.
  c.diag.errorCount = 1;
  resolveFixups(c, false);
  finishFrame(c, 0);  // the frame is still removed
  EXPECT_EQ(code(), (Bytes{JMP, 2, 0, RET}));
}

TEST_F(FixupsTest, JumpsFartherThan32KAreReported) {
  beginBody(c, 0);
  // Puts the jump's opcode at 32769 and its operand at 32770, so a target of 1 means -32769, one
  // below what a signed 16-bit operand holds. The target is known, so emitJump itself reports it.
  emitZeros(c, 32766);
  EXPECT_TRUE(endsRun([&] { emitJump(c, JMP, 1, false); }));  // from 32769 back to 1
  EXPECT_EQ(platform.console(), "Error   2347  (7,3)      Range of loop or goto > 32k, please reduce size\n");

  platform.clearConsole();
  c.diag.finished = false;
  // The count must return to 0, or resolveFixups would do nothing and the second error would not
  // appear.
  c.diag.errorCount = 0;
  truncateCode(c, 0);
  beginBody(c, 0);
  int32_t id = emitJump(c, JMP, kNewPlaceholder, false);  // made at (7,3), operand at 4
  emitZeros(c, 32768);
  bindPlaceholder(c, id, here());
  // A forward distance is first known at resolution, when the current token has moved on. The
  // message still shows (7,3) because the position comes from the fixup record.
  c.token.line = 9;
  EXPECT_TRUE(endsRun([&] { resolveFixups(c, false); }));
  EXPECT_EQ(platform.console(), "Error   2347  (7,3)      Range of loop or goto > 32k, please reduce size\n");
}

TEST_F(FixupsTest, GlobalResolutionWritesAbsoluteAddresses) {
  c.symbols.compileContext = CompileContext::topLevel;
  emitOp(c, CALL);
  int32_t id = addAddressFixup(c, here(), -1);
  emitWord(c, 0);
  emitOp(c, CALL);
  addAddressFixup(c, here(), id);
  emitWord(c, 0);
  // Both calls share one placeholder, so a single redirect gives both the address 0x1234, stored
  // low byte first.
  redirectGlobalFixups(c, id, 0x1234);
  resolveFixups(c, true);
  EXPECT_EQ(code(), (Bytes{CALL, 0x34, 0x12, CALL, 0x34, 0x12}));

  // The code is 6 bytes long and an address takes two, so an origin of 5 would need a byte at 6.
  addAddressFixup(c, here() - 1, 5);  // its operand would run past the code
  resolveFixups(c, true);
  EXPECT_EQ(platform.console(), "Error   2225  (0,0)      Undefined Fixup  Origin: 5   Destination: 5\n");
}

TEST_F(FixupsTest, RemovedCodeTakesItsGlobalRecordsAlong) {
  addAddressFixup(c, 3, 1);
  addAddressFixup(c, 5, 1);
  addAddressFixup(c, 7, 1);
  // The range includes its start and excludes its end: the record at 5 goes and the one at 7
  // stays. It is marked not live rather than erased, so the other records keep their indexes.
  switchOffGlobalFixups(c, 5, 7);
  EXPECT_EQ((std::vector<int32_t>{global()[0].live, global()[1].live, global()[2].live}),
            (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(FixupsTest, DroppingTheLastRecordOfTheContextTable) {
  emitJump(c, JMPF, kNewPlaceholder, false);
  emitJump(c, JMPT, kNewPlaceholder, false);
  dropLastFixup(c);
  ASSERT_EQ(local().size(), 1u);
  EXPECT_EQ(local()[0].kind, JMPF);
  dropLastFixup(c);
  // Dropping from an empty table ends the run instead of being ignored.
  EXPECT_TRUE(endsRun([&] { dropLastFixup(c); }));
  EXPECT_EQ(platform.console(), "Error   2347  (7,3)      Fixup error\n");
}

TEST_F(FixupsTest, JumpsToTheBodyEndArePulledBackOntoItsReturn) {
  beginBody(c, 0);
  int32_t id = emitJump(c, JMP, kNewPlaceholder, false);
  emitOp(c, RET);
  bindPlaceholder(c, id, here());  // 7, behind the RET at 6
  EXPECT_TRUE(localFixupTargets(c, 7));
  // Moves the target 7 onto the RET at 6, and line entries behind 6 follow by one, so nothing
  // refers to the end of the body any more.
  pullBackFixups(c, here());
  EXPECT_EQ(local()[0].target, 6);
  EXPECT_FALSE(localFixupTargets(c, 7));
  EXPECT_EQ(lineOffsets(), offsetsAfter({{6, 1}}));
}

TEST_F(FixupsTest, BeginBodyStartsAFreshFrame) {
  emitJump(c, JMP, kNewPlaceholder, false);
  c.body.breakChain = -9;
  c.body.localsSize = 40;
  // Dirties the temporaries, raising maxTemp to 12 (10 characters and the length word), and emits
  // three bytes of its own.
  allocTemp(c, 10);
  c.token.code = TK_PROC;
  beginBody(c, 0);
  // The jump and the temporary's address load take three bytes each, so the body starts at 6.
  // Earlier code is kept, and the new FRAME brings the total to 9.
  EXPECT_EQ(c.body.bodyStart, 6);
  EXPECT_TRUE(local().empty());
  EXPECT_EQ(c.body.localFixups.nextId, kFirstPlaceholder);
  EXPECT_EQ(c.body.breakChain, 0);
  EXPECT_EQ(c.body.localsSize, 0);
  EXPECT_EQ(c.body.temps.maxTemp, 0);
  EXPECT_EQ(c.body.temps.tempActive, 0);
  EXPECT_EQ(c.body.bodyToken, TK_PROC);
  EXPECT_EQ(code().size(), 9u);
}

}  // namespace
}  // namespace orc
