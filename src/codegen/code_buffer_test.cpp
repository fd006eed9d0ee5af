/*
 * Checks the bytes that the emitters write into a compiler's code buffer, and that
 * decodeInstruction walks such bytes back into instructions. Most tests run one step on a buffer
 * cut to length zero and compare what lies below codeLength with the expected bytes. Many also
 * check lastOpPos, because the push, add, subtract and cancel shortcuts decide from the
 * instruction it marks whether to rewrite earlier code. Steps that must fail are expected to throw
 * RunEnded, and what was written before the failure and the console text are then compared. The
 * fixture's compiler state is shared by all steps of a test, so loops that change it restore what
 * the next case depends on.
 */
#include "codegen/code_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/opcodes.h"
#include "codegen/temporaries.h"
#include "compiler.h"
#include "support/fresh_compiler.h"

namespace orc {
namespace {

using Bytes = std::vector<uint8_t>;

// A fresh compiler with a full code buffer, compiling a procedure body; the
// current token stands at line 7, column 3.
class CodeBufferTest : public ::testing::Test, protected FreshCompiler {
 protected:
  // The procedure context makes emitString write its LDLITSTR opcode, and the token position is
  // what the error tests expect to see printed as (7,3).
  void SetUp() override {
    c.diag.sourceNames = {"t.s"};
    c.symbols.compileContext = CompileContext::procedure;
    c.token.line = 7;
    c.token.column = 3;
  }

  // The buffer is allocated at full size and not cleared, so only the bytes below codeLength are
  // meaningful.
  Bytes code() const { return Bytes(c.code.bytes.begin(), c.code.bytes.begin() + c.code.codeLength); }

  // Runs `step` on a fresh code buffer and returns what it emitted.
  Bytes emitted(const std::function<void()>& step) {
    // Truncating also sets lastOpPos to -1, so a step cannot fuse with code from an earlier one. A
    // sequence meant to fuse must therefore be emitted inside a single step.
    truncateCode(c, 0);
    step();
    return code();
  }

  // True when `step` ends the run.
  static bool endsRun(const std::function<void()>& step) {
    // Only RunEnded counts as an ended run; an exception of another type passes through and fails
    // the test.
    try {
      step();
      return false;
    } catch (const RunEnded&) {
      return true;
    }
  }
};

TEST_F(CodeBufferTest, LoadIntPicksTheShortestForm) {
  // The cases sit on both sides of each width limit. For instance -129 no longer fits a signed
  // byte, so it becomes the 16-bit 0xFF7F, stored low byte first as 7F FF.
  struct Case {
    int32_t value;
    Bytes expected;
  } cases[] = {
      {1, {LDLIT1}},
      {0, {LDLIT0}},
      {-1, {LDLITBYTE, 0xFF}},
      {127, {LDLITBYTE, 0x7F}},
      {-128, {LDLITBYTE, 0x80}},
      {128, {LDLITINT, 0x80, 0x00}},
      {-129, {LDLITINT, 0x7F, 0xFF}},
      {32767, {LDLITINT, 0xFF, 0x7F}},
      {-32768, {LDLITINT, 0x00, 0x80}},
      {32768, {LDLITLONG, 0x00, 0x80, 0x00, 0x00}},
      {-32769, {LDLITLONG, 0xFF, 0x7F, 0xFF, 0xFF}},
      {INT32_MIN, {LDLITLONG, 0x00, 0x00, 0x00, 0x80}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(emitted([&] { emitLoadInt(c, test.value); }), test.expected) << test.value;
    // Operand bytes do not move lastOpPos, so it stays at the opcode even for the five-byte
    // LDLITLONG form.
    EXPECT_EQ(c.code.lastOpPos, 0) << test.value;
  }
}

TEST_F(CodeBufferTest, VariableInstructionsTakeTheShortFormFromTheOffsetAlone) {
  // Global offsets are unsigned and local ones signed, so the short form ends at 255 for a global
  // but at 127 for a local: offset 128 would still be short as a global and is long as a local.
  struct Case {
    bool store, global;
    int32_t offset;
    Bytes expected;
  } cases[] = {
      {false, true, 0, {LDGLOBALB, 0}},
      {false, true, 255, {LDGLOBALB, 0xFF}},
      {false, true, 256, {LDGLOBAL, 0x00, 0x01}},
      {false, true, 65535, {LDGLOBAL, 0xFF, 0xFF}},
      {false, false, -128, {LDLOCALB, 0x80}},
      {false, false, 127, {LDLOCALB, 0x7F}},
      {false, false, -129, {LDLOCAL, 0x7F, 0xFF}},
      {false, false, 128, {LDLOCAL, 0x80, 0x00}},
      {true, true, 255, {STGLOBALB, 0xFF}},
      {true, true, 256, {STGLOBAL, 0x00, 0x01}},
      {true, false, -128, {STLOCALB, 0x80}},
      {true, false, -129, {STLOCAL, 0x7F, 0xFF}},
  };
  for (const Case& test : cases) {
    Bytes bytes = emitted([&] {
      if (test.store)
        emitStoreVar(c, test.global, test.offset);
      else
        emitLoadVar(c, test.global, test.offset);
    });
    EXPECT_EQ(bytes, test.expected) << test.store << test.global << " " << test.offset;
  }
}

TEST_F(CodeBufferTest, OffsetsBeyondSixteenBitsAreMacroTooLongAfterTheOpcode) {
  // The opcode goes out before its offset is tested, so a refused offset leaves exactly one byte
  // behind. A global -1 is refused because it reads as 4294967295 when unsigned, while a local -1
  // would be valid.
  struct Case {
    std::function<void(Compiler&)> step;
    uint8_t opcode;
  } cases[] = {
      {[](Compiler& k) { emitLoadVar(k, true, 65536); }, LDGLOBAL},
      {[](Compiler& k) { emitStoreVar(k, true, -1); }, STGLOBAL},  // tested unsigned
      {[](Compiler& k) { emitLoadVar(k, false, 65536); }, LDLOCAL},
      {[](Compiler& k) { emitInitString(k, 65536); }, INITSTR},
  };
  for (const Case& test : cases) {
    // The preceding case ended the run, so the console and the finished flag are put back; the
    // text comparison below is exact and must see one message only.
    platform.clearConsole();
    c.diag.finished = false;
    truncateCode(c, 0);
    EXPECT_TRUE(endsRun([&] { test.step(c); }));
    EXPECT_EQ(code(), Bytes{test.opcode});
    EXPECT_EQ(platform.console(), "Error   2332  (7,3)      Macro too long\n");
  }
}

TEST_F(CodeBufferTest, VariableAddressesAndStoresThroughSymbols) {
  Symbol global;
  global.isGlobal = true;
  global.address = 300;
  Symbol local;
  local.address = -4;
  // The copy keeps address -4, yet its store is a bare STIND with no operand: the by-reference
  // flag is tested before the address is looked at.
  Symbol reference = local;
  reference.dataType = 0x12 | kByReference;
  // Addresses have no short form, so 300 becomes 2C 01 and even -4 takes two bytes, FC FF, whereas
  // the store to the same local below uses one.
  EXPECT_EQ(emitted([&] { emitVarAddress(c, global); }), (Bytes{LDGLOBALADDR, 0x2C, 0x01}));
  EXPECT_EQ(emitted([&] { emitVarAddress(c, local); }), (Bytes{LDLOCALADDR, 0xFC, 0xFF}));
  EXPECT_EQ(emitted([&] { emitStore(c, local); }), (Bytes{STLOCALB, 0xFC}));
  EXPECT_EQ(emitted([&] { emitStore(c, global); }), (Bytes{STGLOBAL, 0x2C, 0x01}));
  EXPECT_EQ(emitted([&] { emitStore(c, reference); }), Bytes{STIND});
  EXPECT_EQ(emitted([&] { emitInitString(c, -260); }), (Bytes{INITSTR, 0xFC, 0xFE}));
  EXPECT_EQ(emitted([&] { emitSubstr(c, 80); }), (Bytes{SUBSTR, 80}));
}

TEST_F(CodeBufferTest, PushFusesWithALiteralZeroOrOne) {
  EXPECT_EQ(emitted([&] { emitLoadInt(c, 1), emitPush(c); }), Bytes{PUSHLIT1});
  // The literal's opcode is overwritten in place, so the fused instruction starts where the
  // literal did.
  EXPECT_EQ(c.code.lastOpPos, 0);
  EXPECT_EQ(emitted([&] { emitLoadInt(c, 0), emitPush(c); }), Bytes{PUSHLIT0});
  EXPECT_EQ(emitted([&] { emitLoadInt(c, 2), emitPush(c); }), (Bytes{LDLITBYTE, 2, PUSH}));
  EXPECT_EQ(c.code.lastOpPos, 2);
  // A literal made before a truncation is out of the peephole's sight.
  EXPECT_EQ(emitted([&] {
              emitLoadInt(c, 1);
              // The length is already 1, so no byte is removed; the call matters only because it
              // clears lastOpPos, which forces a separate PUSH.
              truncateCode(c, 1);
              emitPush(c);
            }),
            (Bytes{LDLIT1, PUSH}));
}

TEST_F(CodeBufferTest, AddingOrSubtractingZeroOneAndMore) {
  // The load takes bytes 0 and 1, PUSH is at 2 and the right operand starts at 3. Zero cuts the
  // length back to 2 and clears lastOpPos. One cuts it to 3 and rewrites the PUSH at 2 as INC or
  // DEC. Other values keep everything and append ADD or SUB, at 5 after a two-byte literal and at
  // 6 after a three-byte one.
  struct Case {
    int32_t right;
    bool minus;
    Bytes expected;
    int lastOpPos;
  } cases[] = {
      {0, false, {LDLOCALB, 0xFC}, -1},
      {0, true, {LDLOCALB, 0xFC}, -1},
      {1, false, {LDLOCALB, 0xFC, INC}, 2},
      {1, true, {LDLOCALB, 0xFC, DEC}, 2},
      {2, false, {LDLOCALB, 0xFC, PUSH, LDLITBYTE, 2, ADD}, 5},
      {300, true, {LDLOCALB, 0xFC, PUSH, LDLITINT, 0x2C, 0x01, SUB}, 6},
  };
  for (const Case& test : cases) {
    Bytes bytes = emitted([&] {
      emitLoadVar(c, false, -4);
      emitPush(c);
      emitLoadInt(c, test.right);
      emitAddSub(c, test.minus);
    });
    EXPECT_EQ(bytes, test.expected) << test.right << test.minus;
    EXPECT_EQ(c.code.lastOpPos, test.lastOpPos) << test.right << test.minus;
  }
}

TEST_F(CodeBufferTest, DoubledComplementAndNegationCancelButNotDoesNot) {
  auto twice = [&](uint8_t op, int times) {
    return emitted([&] {
      emitLoadVar(c, false, -4);
      for (int i = 0; i < times; ++i) emitOrCancel(c, op);
    });
  };
  EXPECT_EQ(twice(BITNOT, 2), (Bytes{LDLOCALB, 0xFC}));
  // After a cancellation the start of the instruction before the pair is not known, so lastOpPos
  // is cleared. That is also why a third BITNOT is simply written again in the next cases.
  EXPECT_EQ(c.code.lastOpPos, -1);
  EXPECT_EQ(twice(NEG, 2), (Bytes{LDLOCALB, 0xFC}));
  EXPECT_EQ(twice(BITNOT, 3), (Bytes{LDLOCALB, 0xFC, BITNOT}));
  EXPECT_EQ(twice(NEG, 1), (Bytes{LDLOCALB, 0xFC, NEG}));
  // NOT is written through emitOp, which never looks back, so both copies stay.
  Bytes notTwice = emitted([&] {
    emitLoadVar(c, false, -4);
    emitOp(c, NOT);
    emitOp(c, NOT);
  });
  EXPECT_EQ(notTwice, (Bytes{LDLOCALB, 0xFC, NOT, NOT}));
}

TEST_F(CodeBufferTest, BuiltinCodesAboveAByteGoThroughAPageByte) {
  // Code 780 is 3 * 256 + 12, giving page byte 247 + 3 = 250 and low byte 12. The single-byte form
  // ends at 255, and a negative code writes nothing.
  struct Case {
    int32_t code;
    Bytes expected;
  } cases[] = {
      {-1, {}}, {0, {0}}, {109, {109}}, {256, {248, 0}}, {275, {248, 19}}, {780, {250, 12}}, {1535, {252, 255}},
  };
  for (const Case& test : cases) {
    c.code.lastOpPos = -1;
    EXPECT_EQ(emitted([&] { emitBuiltin(c, test.code); }), test.expected) << test.code;
    // For a paged code lastOpPos marks the page byte, not the low byte that follows it.
    EXPECT_EQ(c.code.lastOpPos, test.code < 0 ? -1 : 0) << test.code;
  }
}

TEST_F(CodeBufferTest, StringsCarryTheirOpcodeOnlyInsideCodeBodies) {
  EXPECT_EQ(emitted([&] { emitString(c, "ab"); }), (Bytes{LDLITSTR, 2, 0, 'a', 'b'}));
  for (int context : {0, 1, 2}) {
    c.symbols.compileContext = static_cast<CompileContext>(context);
    c.code.lastOpPos = -1;
    EXPECT_EQ(emitted([&] { emitString(c, "ab"); }), (Bytes{2, 0, 'a', 'b'})) << context;
    // Without an opcode the length word and text are plain data, so lastOpPos must stay clear or a
    // later shortcut could take a data byte for an instruction.
    EXPECT_EQ(c.code.lastOpPos, -1);
  }
  // The loop leaves a non-code context set, so an empty string is just its zero length word.
  EXPECT_EQ(emitted([&] { emitString(c, ""); }), (Bytes{0, 0}));
}

TEST_F(CodeBufferTest, MacroTooLongAtTheEndOfTheBuffer) {
  struct Case {
    int length;  // code already written
    int width;   // 1 opcode, 2 word, 4 long
    bool fits;
  } cases[] = {
      {kCodeBufferSize - 1, 1, true},  {kCodeBufferSize, 1, false}, {kCodeBufferSize - 2, 2, true},
      {kCodeBufferSize - 1, 2, false}, {kCodeBufferSize - 4, 4, true}, {kCodeBufferSize - 3, 4, false},
  };
  for (const Case& test : cases) {
    platform.clearConsole();
    c.diag.finished = false;
    // Setting the length directly places the write near the end without emitting tens of thousands
    // of bytes.
    c.code.codeLength = test.length;
    bool ended = endsRun([&] {
      if (test.width == 1) emitOp(c, RET);
      if (test.width == 2) emitWord(c, 0x1234);
      if (test.width == 4) emitLong(c, 0x12345678);
    });
    EXPECT_EQ(ended, !test.fits) << test.length << " " << test.width;
    // A write is all or nothing: when it does not fit, the length stays as it was and no part of
    // the value is stored.
    EXPECT_EQ(c.code.codeLength, test.fits ? test.length + test.width : test.length);
    EXPECT_EQ(platform.console(), test.fits ? "" : "Error   2332  (7,3)      Macro too long\n");
  }
  EXPECT_EQ(c.code.bytes[kCodeBufferSize - 1], 0x12);  // the last long fitted exactly
}

TEST_F(CodeBufferTest, ASmallerBufferHasItsOwnLimit) {
  // The byte array keeps its full size; the lower capacity alone sets the limit. Loading 1000
  // takes three bytes, the first RET fills the fourth, and the second RET ends the run.
  c.code.codeCapacity = 4;
  emitLoadInt(c, 1000);
  EXPECT_TRUE(endsRun([&] { emitOp(c, RET), emitOp(c, RET); }));
  EXPECT_EQ(code(), (Bytes{LDLITINT, 0xE8, 0x03, RET}));
}

TEST_F(CodeBufferTest, TemporariesLieBelowTheLocals) {
  c.body.localsSize = 10;
  allocTemp(c, 20);
  EXPECT_EQ(code(), (Bytes{LDLOCALADDR, 0xE0, 0xFF}));  // -(22 + 10)
  // This is a reference, so the checks below see the state after each later call.
  const TempState& temps = c.body.temps;
  EXPECT_EQ(temps.tempTop, 22);
  EXPECT_EQ(temps.maxTemp, 22);
  EXPECT_EQ(temps.tempOffset, -32);
  EXPECT_EQ(temps.tempActive, 1);
  EXPECT_EQ(c.code.lastOpPos, 0);
  allocTemp(c, 5);
  // Each allocation here takes two bytes more than the size asked for: 22 + 5 + 2 makes the top
  // 29, and with 10 bytes of locals the offset is -39.
  EXPECT_EQ(temps.tempOffset, -39);
  EXPECT_EQ(temps.tempTop, 29);
  EXPECT_EQ(temps.maxTemp, 29);
  // The statement reset returns the top to this base rather than to zero and keeps maxTemp, the
  // highest top reached; only resetTemps clears that too.
  c.body.temps.tempBase = 4;
  resetStatementTemps(c);
  EXPECT_EQ(temps.tempTop, 4);
  EXPECT_EQ(temps.tempActive, 0);
  EXPECT_EQ(temps.maxTemp, 29);
  resetTemps(c);
  EXPECT_EQ(temps.maxTemp, 0);
  EXPECT_EQ(temps.tempBase, 0);
}

TEST_F(CodeBufferTest, ATemporaryBeyondTheI16FrameRangeIsReportedNotWrapped) {
  c.body.localsSize = 32700;
  allocTemp(c, 66);  // offset -32768: still fits
  EXPECT_EQ(code(), (Bytes{LDLOCALADDR, 0x00, 0x80}));
  truncateCode(c, 0);
  // Without this reset the second allocation would lie on top of the first 68 bytes and would not
  // test the exact limit.
  resetTemps(c);
  EXPECT_TRUE(endsRun([&] { allocTemp(c, 67); }));  // -32769 would wrap to 32767
  EXPECT_EQ(code(), Bytes{LDLOCALADDR});
  EXPECT_EQ(platform.console(), "Error   2347  (7,3)      Local data exceeds 32767 bytes\n");
}

TEST_F(CodeBufferTest, EmittersCanBeDivertedIntoAScratchBuffer) {
  emitLoadInt(c, 1);
  CodeDiversion saved;
  divertCode(c, RawBytes(3, 0), saved);
  EXPECT_EQ(c.code.lastOpPos, -1);
  emitByte(c, 0xAB);
  emitWord(c, 0x0201);
  RawBytes scratch = restoreCode(c, saved);
  EXPECT_EQ(Bytes(scratch.begin(), scratch.end()), (Bytes{0xAB, 0x01, 0x02}));
  // The bytes written while diverted went to the scratch buffer only; length, capacity and
  // lastOpPos all come back with the saved buffer, which the push below relies on.
  EXPECT_EQ(code(), Bytes{LDLIT1});
  EXPECT_EQ(c.code.codeCapacity, kCodeBufferSize);
  EXPECT_EQ(c.code.lastOpPos, 0);
  emitPush(c);  // the peephole sees the restored buffer again
  EXPECT_EQ(code(), Bytes{PUSHLIT1});

  divertCode(c, RawBytes(2, 0), saved);
  EXPECT_TRUE(endsRun([&] { emitLong(c, 1); }));  // the scratch buffer's own capacity
}

TEST_F(CodeBufferTest, LittleEndianHelpers) {
  Bytes out;
  putU16(out, 0x1234);
  putI32(out, static_cast<uint32_t>(-2));
  EXPECT_EQ(out, (Bytes{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}));
  // Position 1 straddles the two numbers: it replaces the high byte of the first and the low byte
  // of the second, so reading from position 2 then gives 0xFFFFFFAB.
  patchU16(out, 1, 0xABCD);
  EXPECT_EQ(out, (Bytes{0x34, 0xCD, 0xAB, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(readU16(out, 1), 0xABCD);
  EXPECT_EQ(readI32(out, 2), static_cast<int32_t>(0xFFFFFFAB));
}

TEST_F(CodeBufferTest, OpcodeTableCoversEveryInstructionOnce) {
  for (int op : {110, 143, 148, 154, 177, 183, 184, 187, 195, 232, 245, 253, 254, 255})
    EXPECT_EQ(opcodeInfo(static_cast<uint8_t>(op)), nullptr) << op;
  EXPECT_EQ(opcodeInfo(0)->mnemonic, "BUILTIN");
  EXPECT_EQ(opcodeInfo(109)->mnemonic, "BUILTIN");
  EXPECT_EQ(opcodeInfo(LDLITINT)->mnemonic, "LDLITINT");
  EXPECT_EQ(opcodeInfo(250)->mnemonic, "BUILTINPAGE");
  EXPECT_EQ(opcodeInfo(PUSHSTRBUF)->layout, OperandLayout::i16u8);
  EXPECT_EQ(shortJumpOf(JMPT), JMPTS);
  // A jump that is already short maps to itself, and an instruction without a short form gives 0.
  EXPECT_EQ(shortJumpOf(JMPFS), JMPFS);
  EXPECT_EQ(shortJumpOf(CALL), 0);
}

TEST_F(CodeBufferTest, DecodingWalksEmittedCode) {
  emitLoadInt(c, -70000);
  emitBuiltin(c, 780);
  emitString(c, "hi");
  emitOp(c, PUSHSTRBUF), emitWord(c, 0xFFF0), emitByte(c, 40);
  emitOp(c, JMPS), emitByte(c, 0xFE);
  emitOp(c, JMP), emitWord(c, 0x0010);
  emitBuiltin(c, 7);
  struct Expected {
    std::string_view mnemonic;
    int length;
    // Jump targets count from the operand's position, one past the opcode. JMPS starts at 16, so
    // -2 leads to 17 - 2 = 15; JMP starts at 18, so 16 leads to 19 + 16 = 35.
    int32_t operand, operand2, builtin, target;
  } expected[] = {
      {"LDLITLONG", 5, -70000, 0, -1, -1}, {"BUILTINPAGE", 2, 12, 0, 780, -1}, {"LDLITSTR", 5, 2, 0, -1, -1},
      {"PUSHSTRBUF", 4, -16, 40, -1, -1},  {"JMPS", 2, -2, 0, -1, 15},          {"JMP", 3, 16, 0, -1, 35},
      {"BUILTIN", 1, 0, 0, 7, -1},
  };
  std::span<const uint8_t> bytes(c.code.bytes.data(), static_cast<size_t>(c.code.codeLength));
  size_t offset = 0;
  for (const Expected& want : expected) {
    Instruction got;
    ASSERT_EQ(decodeInstruction(bytes, offset, got), DecodeStatus::ok) << offset;
    EXPECT_EQ(got.info->mnemonic, want.mnemonic);
    EXPECT_EQ(got.length, want.length) << want.mnemonic;
    EXPECT_EQ(got.operand, want.operand) << want.mnemonic;
    EXPECT_EQ(got.operand2, want.operand2) << want.mnemonic;
    EXPECT_EQ(got.builtin, want.builtin) << want.mnemonic;
    EXPECT_EQ(got.target, want.target) << want.mnemonic;
    if (want.mnemonic == "LDLITSTR") {
      EXPECT_EQ(bytes[got.textStart], 'h');
    }
    // Each decoded length leads to the next opcode, so one wrong length would derail the
    // instructions after it; ending exactly at the buffer size proves that no byte was skipped.
    offset += static_cast<size_t>(got.length);
  }
  EXPECT_EQ(offset, bytes.size());
}

TEST_F(CodeBufferTest, DecodingStopsAtTruncatedOrUnknownCode) {
  // The length word promises five characters but only two follow, so the text has to be checked
  // against the end as well as the operand.
  const Bytes string = {LDLITSTR, 5, 0, 'a', 'b'};
  const Bytes word = {LDLITINT, 1};
  const Bytes unknown = {148};
  Instruction got;
  EXPECT_EQ(decodeInstruction(string, 0, got), DecodeStatus::truncated);
  EXPECT_EQ(decodeInstruction(word, 0, got), DecodeStatus::truncated);
  // An offset equal to the size has no opcode to read and counts as truncated, not as an unknown
  // opcode.
  EXPECT_EQ(decodeInstruction(word, 2, got), DecodeStatus::truncated);
  EXPECT_EQ(decodeInstruction(unknown, 0, got), DecodeStatus::unknownOpcode);
  EXPECT_EQ(got.info, nullptr);
}

}  // namespace
}  // namespace orc
