// The runner on hand-made code: the configuration instructions on the
// default settings and on a file's own area, and the faults that stop a
// run, each with its message and the offset of the instruction.
#include "runner/macro_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/opcodes.h"
#include "format/config_image.h"
#include "format/settings.h"

namespace orc {
namespace {

using Bytes = std::vector<uint8_t>;

// A compiled macro file whose code is `code` and whose Main starts at 0:
// the 50-byte header (or, with `area`, the whole configuration area), an
// empty publics table, the code.
Bytes macroFile(const Bytes& code, const ConfigArea* area = nullptr) {
  Bytes file(area != nullptr ? area->begin() : kDefaultConfigArea.begin(),
             area != nullptr ? area->end() : kDefaultConfigArea.begin() + kHeaderSize);
  file[kKindOffset] = area != nullptr ? kFileKindMacroWithConfig : kFileKindMacro;
  setFieldI32(file, kEntryAddressOffset, 0);
  setFieldU16(file, kKeyTablesSizeOffset, 0);
  setFieldI32(file, kKeyTablesOffsetOffset, 0);
  setFieldU16(file, kPublicsSizeOffset, 4);
  setFieldI32(file, kPublicsOffsetOffset, 0);
  setFieldU16(file, kCodeSizeOffset, static_cast<uint32_t>(code.size()));
  setFieldI32(file, kCodeOffsetOffset, 4);
  setFieldU16(file, kTextSizeOffset, 0);
  setFieldI32(file, kFirstTextLineSizeOffset, 0);
  Bytes publics = {4, 0, 0, 0};
  file.insert(file.end(), publics.begin(), publics.end());
  file.insert(file.end(), code.begin(), code.end());
  return file;
}

// Writes the number in the accumulator: PUSHLONG, LDLIT0, the number
// routine, Write.
const Bytes kWriteNumber = {PUSHLONG, LDLIT0, 250, 20, 248, 18};

RunOutcome run(const Bytes& code, const ConfigArea* area = nullptr) { return runMacro(macroFile(code, area), {}); }

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(RunnerConfiguration, WordsAndStringsOfTheDefaultsOrTheFilesOwnArea) {
  // TabWidth-like word 1 (TextAttr, 240 by default), set to 7, toggled
  // twice; then the string record 0 ("kvehelp") replaced by "x".
  Bytes code = join({{QUERYINT, 1}, kWriteNumber, {LDLITBYTE, 7, SETINT, 1, QUERYINT, 1}, kWriteNumber,
                     {TOGGLE, 1}, kWriteNumber, {TOGGLE, 1}, kWriteNumber,
                     {QUERYSTR, 0, 248, 18, LDLITSTR, 1, 0, 'x', SETSTR, 0, QUERYSTR, 0, 248, 18, RET}});
  RunOutcome outcome = run(code);
  EXPECT_EQ(outcome.exitCode, kRunFinished) << outcome.error;
  EXPECT_EQ(outcome.output, "240701kvehelpx");
  ConfigArea area = kDefaultConfigArea;
  storeIntSetting(settingsPart(area), 1, 99);
  outcome = run(join({{QUERYINT, 1}, kWriteNumber, {RET}}), &area);
  EXPECT_EQ(outcome.output, "99");
}

TEST(RunnerFaults, StopWithWhatWentWrongAndWhere) {
  struct Case {
    const char* name;
    Bytes code;
    int exitCode;
    std::string error;
    int64_t offset;
  };
  const Case cases[] = {
      {"no instruction", {LDLIT0, 154}, kRunFault, "no instruction", 1},
      {"cut short", {LDLITINT, 1}, kRunFault, "instruction cut short by the end of the code", 0},
      {"off the end", {LDLIT0}, kRunFault, "the code runs off its end", 0},
      {"wild jump", {JMP, 0x00, 0x10}, kRunFault, "the code runs off its end", 0},
      {"local outside", {FRAME, 4, 0, LDLOCALB, 0xF8, RET}, kRunFault,
       "frame offset -8 outside the frame (4 bytes of locals, 0 of parameters)", 3},
      {"parameter outside", {LDLOCALB, 12, RET}, kRunFault,
       "frame offset 12 outside the frame (0 bytes of locals, 0 of parameters)", 0},
      {"empty stack", {POP, RET}, kRunFault, "pop from an empty stack", 0},
      {"bad address", {LDLITLONG, 0, 0, 0, 0x40, LDIND, RET}, kRunFault,
       "address 0x40000000 (4 bytes) outside memory", 5},
      {"global outside", {LDGLOBAL, 0xFF, 0x7F, RET}, kRunFault, "address 0x7FFF (4 bytes) outside memory", 0},
      {"index", {LDGLOBALADDR, 0, 0, PUSH, LDLITBYTE, 3, INDEX, 3, 0, RET}, kRunFault,
       "index 3 outside the array of 3 elements", 6},
      {"recursion", {CALL, 0, 0}, kRunFault, "calls nested deeper than 4096", 0},
      {"stack", {FRAME, 0xFF, 0x7F, CALL, 0, 0}, kRunFault, "stack overflow", 0},
      {"external", {DLLFRAME}, kRunFault, "external procedures cannot be run here", 0},
      {"menu", {MENU, 0, 0}, kRunFault, "menus cannot be run here", 0},
      {"no word", {QUERYINT, 200}, kRunFault, "no configuration word 200", 0},
      {"not simulated", {LDLIT1, 248, 0}, kRunNotSimulated, "built-in 256 AbandonEditor is not simulated", 1},
      {"string outside", {LDLITLONG, 0xFE, 0xFF, 0x0F, 0, STRLEN, RET}, kRunFault,
       "address 0xFFFFE (2 bytes) outside memory", 5},
  };
  for (const Case& test : cases) {
    RunOutcome outcome = run(test.code);
    EXPECT_EQ(outcome.exitCode, test.exitCode) << test.name;
    EXPECT_EQ(outcome.error, test.error) << test.name;
    EXPECT_EQ(outcome.offset, test.offset) << test.name;
  }
}

TEST(RunnerFaults, TheStepLimitEndsALoop) {
  RunOptions options;
  options.maxSteps = 100;
  RunOutcome outcome = runMacro(macroFile({JMPS, 0xFF}), options);
  EXPECT_EQ(outcome.exitCode, kRunFault);
  EXPECT_EQ(outcome.error, "more than 100 steps");
  EXPECT_EQ(runErrorLine("loop.mac", outcome), "orcrun: loop.mac: more than 100 steps at 0x0000\n");
}

TEST(RunnerFaults, TheTimeLimitEndsALoopTheStepsWouldNot) {
  RunOptions options;
  options.maxSteps = kMaxStepsLimit;
  options.timeLimitMs = 50;
  RunOutcome outcome = runMacro(macroFile({JMPS, 0xFF}), options);
  EXPECT_EQ(outcome.exitCode, kRunFault);
  EXPECT_EQ(outcome.error, "more than 50 ms");
}

// The settings file that an interface compile writes beside the editor
// holds a configuration area and nothing to run.
TEST(RunnerFaults, ASettingsFileIsNamedAsSuch) {
  ConfigArea area = kDefaultConfigArea;
  area[kKindOffset] = kFileKindMacroWithConfig;
  RunOutcome outcome = runMacro(area, {});
  EXPECT_EQ(outcome.exitCode, kRunFault);
  EXPECT_EQ(outcome.error, "this is a settings file");
  EXPECT_EQ(outcome.offset, -1);
}

}  // namespace
}  // namespace orc
