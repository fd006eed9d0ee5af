/*
 * Runs whole burn-ins against an in-memory platform and checks the bytes, console text and exit
 * codes they leave behind. Most tests go through the fixture, which puts a fake editor and a small
 * interface source in place and runs the compiler on them; the later ones build their own
 * platform, either to make single operations fail or to call burnIn and interfaceSourceName on a
 * hand-filled Compiler. The recurring check is that the editor's executable holds its old bytes
 * after a failure and that its folder gains no leftover work file.
 */
#include "output/burn_in.h"

#include <gtest/gtest.h>

#include "compiler.h"
#include "support/fake_editor.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

// The editor has a folder of its own, so a listing of that folder shows what a burn-in left there.
constexpr const char* kEditor = "/work/kve/kvw32.exe";
// A procedure and a key assignment together give the interface part both code and a key table.
constexpr const char* kInterfaceSource = "proc Main()\n  BackSpace()\nend\n<Ctrl A> BackSpace()\n";

// Reads a little-endian field. The casts to uint8_t matter where char is signed: a byte 0xFF would
// otherwise widen to -1 and spoil the upper half. Bytes 0x2C 0x01 give 300.
uint16_t u16At(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}
// The low half comes first. The upper half is made unsigned before the shift, so a set top bit
// cannot land in the sign of an int.
uint32_t u32At(const std::string& bytes, size_t offset) {
  return u16At(bytes, offset) | static_cast<uint32_t>(u16At(bytes, offset + 2)) << 16;
}

// The editor with the base size an earlier burn-in records set to `base`.
std::string withBaseSize(std::string editor, uint32_t base) {
  // Lowest byte first, as fieldI32 must find it in the area: 0x1234 is stored as 34 12 00 00. The
  // editor came in by value, so the caller's string keeps its old field.
  for (size_t i = 0; i < 4; ++i) editor[kFakeEditorAreaAt + kBaseSizeOffset + i] = static_cast<char>(base >> (8 * i));
  return editor;
}

// Shared start of the fixture tests. The original bytes are kept beside the platform because the
// tests compare against them after the platform's copy has been rewritten.
class BurnIn : public ::testing::Test {
 protected:
  MemoryPlatform platform;
  std::string original = fakeEditorExecutable();
  void SetUp() override {
    platform.addDirectory("/work/kve");
    platform.addFile(kEditor, original);
    platform.addFile("/work/kbd.ui", kInterfaceSource);
  }
  // Options go before the source name. "-!" turns prompting off, so a failed burn-in ends with
  // message 228 instead of waiting for an answer; a test of the prompt has to call runOrc itself.
  RunResult burn(std::vector<std::string> options) {
    options.insert(options.begin(), {"-q", "-!"});
    options.push_back("kbd");
    return runOrc(platform, options);
  }
  // Names in the editor's folder besides the editor itself.
  std::vector<std::string> strayFiles() {
    // An empty result proves that a work file was renamed or erased, since work files are made
    // beside the editor.
    std::vector<std::string> names;
    for (const FindEntry& entry : platform.findFiles("/work/kve/*"))
      if (entry.name != "kvw32.exe") names.push_back(entry.name);
    return names;
  }
};

// The first run records the executable's size as the base size before anything is appended. The
// second keeps only that many bytes and appends its own part, so the file does not grow with each
// burn-in.
TEST_F(BurnIn, TheInterfacePartIsAppendedAndABurnInAgainCutsTheOldOne) {
  RunResult first = burn({std::string("-b") + kEditor});
  ASSERT_EQ(first.exitCode, 0) << first.console;
  EXPECT_EQ(first.console, "\nFile: /work/kbd.ui.\n\nBurning configuration into file '/work/kve/kvw32.exe'\n"
                           "Installation successful! Interface burned into editor.\n");
  std::string burned = platform.fileContents(kEditor);
  size_t area = kFakeEditorAreaAt;
  EXPECT_EQ(u32At(burned, area + kBaseSizeOffset), original.size());
  uint32_t interfaceSize = u32At(burned, area + kInterfaceSizeOffset);
  EXPECT_EQ(burned.size(), original.size() + interfaceSize);
  // The appended head starts like the area and names the source.
  std::string head = burned.substr(original.size(), kInterfaceHeadSize);
  // The readable part of the signature starts at offset 2.
  EXPECT_EQ(head.substr(2, 5), "Qorix");
  EXPECT_EQ(static_cast<uint8_t>(head[kKindOffset]), kFileKindBurnedIn);
  // The name field is filled with zeros before the name is copied in, so reading it as a C string
  // stops at the name's end.
  EXPECT_EQ(std::string(head.c_str() + kSourceNameOffset), "/work/kbd.ui");
  // The recorded size counts the head too, not just the three sections whose sizes the head lists.
  EXPECT_EQ(interfaceSize, kInterfaceHeadSize + u16At(head, kKeyTablesSizeOffset) + u16At(head, kPublicsSizeOffset) +
                               u16At(head, kCodeSizeOffset));
  // The interface date and time are the system's UTC time; no settings were burned.
  EXPECT_EQ(u16At(burned, area + kInterfaceDateOffset), (44u << 9) | (5u << 5) | 17u);
  // DOS time packing: hours from bit 11, minutes from bit 5, and seconds halved below them, so 15
  // stands for second 30. The date above packs the year less 1980 from bit 9 and the month from
  // bit 5.
  EXPECT_EQ(u16At(burned, area + kInterfaceTimeOffset), (13u << 11) | (45u << 5) | 15u);
  EXPECT_EQ(u16At(burned, area + kSettingsDateOffset), 0u);
  EXPECT_EQ(burned.substr(0, area), original.substr(0, area));

  RunResult second = burn({std::string("-b") + kEditor});
  ASSERT_EQ(second.exitCode, 0) << second.console;
  // Byte equality also covers the stamps, so it relies on the platform's clock giving both runs
  // the same time.
  EXPECT_EQ(platform.fileContents(kEditor), burned);
  EXPECT_TRUE(strayFiles().empty());
}

// Without code, publics or key tables the whole executable is kept, not just the bytes up to the
// base size, and the interface fields of the area are left alone.
TEST_F(BurnIn, ASourceWithOnlySettingsChangesTheAreaAndAppendsNothing) {
  platform.addFile("/work/kbd.ui", "config\n  TabWidth = 9\n  GuiStartupFlags = 0x10\nendconfig\n");
  RunResult run = burn({std::string("-b") + kEditor});
  ASSERT_EQ(run.exitCode, 0) << run.console;
  std::string burned = platform.fileContents(kEditor);
  // Fatal on a mismatch, because the comparisons below cut the string at fixed offsets.
  ASSERT_EQ(burned.size(), original.size());
  size_t tabWidth = kFakeEditorAreaAt + intSettingOffset(158);
  EXPECT_EQ(u16At(burned, tabWidth), 9u);
  EXPECT_EQ(u32At(burned, kFakeEditorAreaAt + kInterfaceSizeOffset), 0u);
  EXPECT_NE(u16At(burned, kFakeEditorAreaAt + kSettingsDateOffset), 0u);
  // Everything outside the settings and their stamps is the old executable.
  EXPECT_EQ(burned.substr(0, kFakeEditorAreaAt + kBaseSizeOffset),
            original.substr(0, kFakeEditorAreaAt + kBaseSizeOffset));
  // Together with the comparison before it, this leaves only the area from the base size field
  // onwards free to change. The base size itself is filled in even when no interface is burned.
  EXPECT_EQ(burned.substr(kFakeEditorAreaAt + kConfigAreaSize), original.substr(kFakeEditorAreaAt + kConfigAreaSize));
  // GuiStartupFlags 0x10: the settings file is written as well, the interface file not.
  EXPECT_EQ(platform.fileContents("/work/kve/kvecfg.dat").substr(kSettingsOffset),
            burned.substr(kFakeEditorAreaAt + kSettingsOffset, kSettingsSize));
  EXPECT_FALSE(platform.hasFile("/work/kve/kveui.dat"));
}

// Burned settings mark the area with the kind byte 5, or 0xFE under -~;
// the interface part's own head keeps 5 either way.
TEST_F(BurnIn, TheAreaKindByteIsFiveOrTheAlternativeUnderTilde) {
  // The source needs both parts: only burned settings rewrite the area's kind byte, and only an
  // interface brings a second head to compare it with.
  platform.addFile("/work/kbd.ui", "config\n  TabWidth = 9\nendconfig\n" + std::string(kInterfaceSource));
  for (bool alternative : {false, true}) {
    // Each pass starts from the unburned editor, so a kind byte left by the pass before cannot
    // satisfy the check.
    platform.addFile(kEditor, original);
    std::vector<std::string> options = {std::string("-b") + kEditor};
    if (alternative) options.insert(options.begin(), "-~");
    RunResult run = burn(options);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    std::string burned = platform.fileContents(kEditor);
    EXPECT_EQ(static_cast<uint8_t>(burned[kFakeEditorAreaAt + kKindOffset]),
              alternative ? kFileKindAltBurnedIn : kFileKindBurnedIn);
    EXPECT_EQ(static_cast<uint8_t>(burned[original.size() + kKindOffset]), kFileKindBurnedIn);
  }
}

// A bare "-b" names no editor, so the candidates are tried in order. The current folder has no
// kvw32.exe, as the fixture's copy lies in /work/kve; the search moves on to kv32.exe, finds it
// and stops.
TEST_F(BurnIn, TheEditorIsFoundAmongTheCandidatesInTheCurrentFolder) {
  platform.addFile("/work/kv32.exe", original);
  RunResult run = burn({"-b"});
  EXPECT_EQ(run.exitCode, 0) << run.console;
  EXPECT_NE(run.console.find("Burning configuration into file '/work/kv32.exe'"), std::string::npos);
  EXPECT_GT(platform.fileContents("/work/kv32.exe").size(), original.size());
}

// The cases fail at different points. An empty executable and a source with nothing to burn return
// without a message of their own, hence their empty text; the other two report a warning first.
// With prompting off, each then ends in message 228, whose error severity gives exit code 2.
TEST_F(BurnIn, FailuresLeaveTheEditorAsItWasAndEndWithExitCodeTwo) {
  struct Case {
    const char* name;
    std::string editor;
    const char* source;
    const char* message;
  } cases[] = {
      {"nothing to burn", fakeEditorExecutable(), "$ only a text line\n", ""},
      {"no configuration area", original.substr(0, 3000), kInterfaceSource,
       "Warning 1320  (0,0)      Configuration area not found\n"},
      {"empty executable", "", kInterfaceSource, ""},
      {"base size past the end", withBaseSize(original, static_cast<uint32_t>(original.size()) + 1), kInterfaceSource,
       "Warning 1320  (0,0)      Configuration area found, but its base size lies past the end of the file\n"},
  };
  for (const Case& test : cases) {
    platform.addFile(kEditor, test.editor);
    platform.addFile("/work/kbd.ui", test.source);
    RunResult run = burn({std::string("-b") + kEditor});
    EXPECT_EQ(run.exitCode, 2) << test.name;
    // The warning and the closing lines are searched as one string, so nothing may be printed
    // between them.
    std::string expected = std::string(test.message) + "Unable to burn in interface - continuing...\n"
                           "Error   2228  (0,0)      Error burning in configuration in '/work/kve/kvw32.exe'\n";
    EXPECT_NE(run.console.find(expected), std::string::npos) << test.name << "\n" << run.console;
    EXPECT_EQ(platform.fileContents(kEditor), test.editor) << test.name;
    EXPECT_TRUE(strayFiles().empty()) << test.name;
  }
}

// The argument gives the fake editor a version other than kInternalVersion. This failure does not
// return to burnIn but finishes the run at once, so neither the closing failure line nor the offer
// of separate files appears.
TEST_F(BurnIn, AVersionMismatchEndsTheRunWithNothingBurned) {
  std::string other = fakeEditorExecutable(12458);
  platform.addFile(kEditor, other);
  RunResult run = burn({std::string("-b") + kEditor});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.console.find("Warning 1321  (0,0)      Version number mismatch\n"), std::string::npos);
  EXPECT_EQ(run.console.find("Unable to burn in"), std::string::npos);
  EXPECT_EQ(platform.fileContents(kEditor), other);
}

// Leaves out "-!" so that the question is asked. The editor's text is shorter than a configuration
// area, so no position can match and the burn-in fails before it writes anything.
TEST_F(BurnIn, WithPromptingTheSeparateFilesAreOffered) {
  platform.addFile(kEditor, "not an editor");
  platform.terminal = true;
  platform.feedInput({"y"});
  RunResult yes = runOrc(platform, {"-q", std::string("-b") + kEditor, "kbd"});
  EXPECT_EQ(yes.exitCode, 1) << yes.console;  // the burn-in's own failure is a warning
  EXPECT_NE(yes.console.find("Unable to burn in interface - continuing...\n"
                             "Create separate automatically-loaded interface file(s) instead? [Y/N] "
                             "Creating separate user-interface file '/work/kve/kveui.dat'\n"
                             "Installation successful! Separate interface file(s) created.\n"),
            std::string::npos)
      << yes.console;
  EXPECT_TRUE(platform.hasFile("/work/kve/kveui.dat"));
  // The refusal turns the earlier warning into a failed run: message 228 is an error, so the exit
  // code rises from 1 to 2.
  platform.feedInput({"n"});
  RunResult no = runOrc(platform, {"-q", std::string("-b") + kEditor, "kbd"});
  EXPECT_EQ(no.exitCode, 2);
  EXPECT_NE(no.console.find("[Y/N] Error   2228"), std::string::npos) << no.console;
}

// Only the text up to the last separator counts as the folder. "/work/out" without a closing slash
// therefore means the folder /work, even though a folder of that name exists.
TEST_F(BurnIn, SeparateFilesGoToTheFolderPartOfThePath) {
  platform.addDirectory("/work/out");
  struct Case {
    const char* option;
    const char* file;
  } cases[] = {{"-s/work/out/", "/work/out/kveui.dat"}, {"-s/work/out", "/work/kveui.dat"},
               {"-s", "/work/kveui.dat"}};
  for (const Case& test : cases) {
    RunResult run = burn({test.option});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    std::string written = platform.fileContents(test.file);
    ASSERT_GT(written.size(), kInterfaceHeadSize) << test.option;
    EXPECT_EQ(written.substr(2, 5), "Qorix");
    EXPECT_EQ(platform.fileContents(kEditor), original);  // the executable is never opened
    // The last two cases write the same path, so a file left by one could hide that the next wrote
    // nothing.
    platform.eraseFile(test.file);
  }
}

// `_UI_MACRO_` is 1 while an interface is compiled for burn-in and 0
// otherwise, in `#if` and in code alike, and is no unknown keyword.
TEST_F(BurnIn, UiMacroTellsABurnInFromACompile) {
  // The second condition spells the name in lower case as well, so it holds only if letter case is
  // ignored.
  platform.addFile("/work/kbd.ui", "#if _UI_MACRO_\n#message 'burning in'\n#else\n#message 'compiling'\n#endif\n"
                                   "#if _UI_MACRO_ == 1 and _ui_macro_\n#message 'one'\n#endif\n"
                                   "integer value = _UI_MACRO_\nproc Main()\n  value = _UI_MACRO_ + 40\nend\n");
  // Writing separate files counts as a burn-in too, so the macro is 1 here although no executable
  // is involved.
  RunResult burned = burn({"-s/work/kve/"});
  EXPECT_EQ(burned.exitCode, 0) << burned.console;
  EXPECT_NE(burned.console.find("Message directive: burning in\n"), std::string::npos) << burned.console;
  EXPECT_NE(burned.console.find("Message directive: one\n"), std::string::npos) << burned.console;
  RunResult compiled = runOrc(platform, {"-q", "kbd.ui"});
  EXPECT_EQ(compiled.exitCode, 0) << compiled.console;
  EXPECT_NE(compiled.console.find("Message directive: compiling\n"), std::string::npos) << compiled.console;
  for (const RunResult* run : {&burned, &compiled})
    EXPECT_EQ(run->console.find("Unknown keyword"), std::string::npos) << run->console;
  // In code: LDLITBYTE 41 under burn-in, 40 otherwise (the data word first).
  std::string interfacePart = platform.fileContents("/work/kve/kveui.dat");
  std::string macro = platform.fileContents("/work/kbd.mac");
  EXPECT_NE(interfacePart.find("\x01\x00\x00\x00\xA6\x29"), std::string::npos);
  EXPECT_NE(macro.find("\x00\x00\x00\x00\xA6\x28"), std::string::npos);
}

// The file is replaced through a work file, so the old permissions survive only if they are
// carried over to the new one.
TEST_F(BurnIn, AnExistingSeparateFileIsReplacedKeepingItsPermissions) {
  platform.addFile("/work/kve/kveui.dat", "old contents");
  platform.setPermissions("/work/kve/kveui.dat", 0600);
  RunResult run = burn({"-s/work/kve/"});
  EXPECT_EQ(run.exitCode, 0) << run.console;
  EXPECT_EQ(platform.fileContents("/work/kve/kveui.dat").substr(2, 5), "Qorix");
  EXPECT_EQ(platform.permissions("/work/kve/kveui.dat"), 0600);
  EXPECT_EQ(platform.fileContents(kEditor), original);
  EXPECT_TRUE(strayFiles() == std::vector<std::string>{"kveui.dat"});
}

// The executable is also replaced by a new file; losing the execute bits would leave an editor
// that cannot be started.
TEST_F(BurnIn, TheNewExecutableKeepsThePermissionBits) {
  platform.setPermissions(kEditor, 0751);
  ASSERT_EQ(burn({std::string("-b") + kEditor}).exitCode, 0);
  EXPECT_EQ(platform.permissions(kEditor), 0751);
}

// Each file and process operation of a burn-in fails in turn, one run per
// call: the editor keeps its old bytes (or has its complete new ones), no
// work file stays, and the run reports the failure.
TEST(BurnInFaults, EveryFailingOperationLeavesTheEditorWhole) {
  using Op = MemoryPlatform::Operation;
  // The clean run and the faulty runs share this setup, so a call number counted in one means the
  // same call in the others.
  auto setUp = [](MemoryPlatform& platform) {
    platform.addDirectory("/work/kve");
    platform.addFile(kEditor, fakeEditorExecutable());
    platform.addFile("/work/kbd.ui", kInterfaceSource);
    platform.faultFolder = "/work/kve/";
  };
  std::vector<std::string> arguments = {"-q", "-!", std::string("-b") + kEditor, "kbd"};
  // The run without faults supplies the number of calls of each operation and the bytes of a
  // completed burn-in.
  MemoryPlatform clean;
  setUp(clean);
  ASSERT_EQ(runOrc(clean, arguments).exitCode, 0);
  const std::string oldBytes = fakeEditorExecutable(), newBytes = clean.fileContents(kEditor);
  ASSERT_NE(oldBytes, newBytes);

  struct Fault {
    Op operation;
    int call;           // -1: every call
    Op alsoFailing;     // a second fault of the same run, or Op::count
  };
  // These two do not fit the one-call pattern: create fails on every call, and the failing erase
  // is paired with a failing write, because giving up after the write is what makes the work file
  // need erasing.
  std::vector<Fault> faults = {{Op::create, -1, Op::count}, {Op::erase, 0, Op::write}};
  for (Op op : {Op::open, Op::seek, Op::read, Op::write, Op::shortWrite, Op::sync, Op::close, Op::rename, Op::time,
                Op::place, Op::syncFolder}) {
    // An operation the clean run never used would add no faults and pass unnoticed.
    ASSERT_GT(clean.calls[op], 0) << static_cast<int>(op);
    // Calls are numbered from 0, so an operation used three times adds faults for calls 0, 1 and
    // 2.
    for (int call = 0; call < clean.calls[op]; ++call) faults.push_back({op, call, Op::count});
  }
  for (const Fault& fault : faults) {
    MemoryPlatform platform;
    setUp(platform);
    if (fault.call < 0) platform.failAlways.insert(fault.operation);
    else platform.failCall[fault.operation] = fault.call;
    if (fault.alsoFailing != Op::count) platform.failCall[fault.alsoFailing] = 0;
    RunResult run = runOrc(platform, arguments);
    std::string label = std::to_string(static_cast<int>(fault.operation)) + " call " + std::to_string(fault.call);
    std::string bytes = platform.fileContents(kEditor);
    // New bytes are allowed because the folders are synced after the rename: a fault there fails
    // the run although the complete new executable is already in place.
    EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << label;
    // The one match is the editor itself; a second would be a work file left behind.
    EXPECT_EQ(platform.findFiles("/work/kve/*").size(), 1u) << label;
    EXPECT_EQ(run.exitCode, 2) << label << "\n" << run.console;
    EXPECT_NE(run.console.find("Unable to burn in interface - continuing...\n"
                               "Error   2228  (0,0)      Error burning in configuration in '/work/kve/kvw32.exe'\n"),
              std::string::npos)
        << label << "\n" << run.console;
    if (fault.alsoFailing != Op::count) {
      EXPECT_EQ(platform.calls[fault.operation], 2) << label;  // the erase was tried again
    }
  }
}

// A compile that set only settings, burned straight from its state: the
// settings go into the executable's area and nothing is appended; the
// GuiStartupFlags bits 0x04, 0x10 and 0x80 make it write the separate files
// as well.
TEST(BurnInSettings, OnlySettingsChangeTheAreaAndTheStartupFlagsAddTheFiles) {
  constexpr size_t kGuiStartupFlags = 60, kAnotherWord = 3;
  // The word number is fixed above, so a reordered settings table stops the test here instead of
  // letting it set another word.
  ASSERT_EQ(kIntSettings[kGuiStartupFlags].name, "GuiStartupFlags");
  // 0x00 and 0x08 lie outside the mask and must add no files; the other three each test one of its
  // bits alone.
  for (uint16_t flags : {0x00, 0x04, 0x08, 0x10, 0x80}) {
    MemoryPlatform platform;
    platform.addDirectory("/work/kve");
    platform.addFile(kEditor, fakeEditorExecutable());
    Compiler c(platform);
    c.options.quiet = c.options.noPrompt = c.options.burnIn = true;
    c.names.sourceName = "/work/kbd.ui";
    c.names.editorName = kEditor;
    c.config.hasConfigSection = true;
    storeIntSetting(c.config.settings, kGuiStartupFlags, flags);
    storeIntSetting(c.config.settings, kAnotherWord, 0x1234);
    // Comes after the settings are stored, since burnIn writes the separate settings file straight
    // from c.output.config and copies no settings there itself.
    prepareHeaders(c);
    bool burned = false;
    // A run that ends through RunEnded leaves burned false, so the expectation below fails and
    // shows the console text.
    try {
      burned = burnIn(c);
    } catch (const RunEnded&) {
    }
    EXPECT_TRUE(burned) << flags << "\n" << platform.console();
    std::string bytes = platform.fileContents(kEditor);
    ASSERT_EQ(bytes.size(), fakeEditorExecutable().size()) << flags;
    std::span<const uint8_t, kConfigAreaSize> area(reinterpret_cast<const uint8_t*>(bytes.data()) + kFakeEditorAreaAt,
                                                   kConfigAreaSize);
    std::span<const uint8_t, kSettingsSize> settings = area.subspan<kSettingsOffset, kSettingsSize>();
    // An unrelated word shows that the settings are copied as a whole, not just the flags.
    EXPECT_EQ(intSetting(settings, kAnotherWord), 0x1234) << flags;
    EXPECT_EQ(intSetting(settings, kGuiStartupFlags), flags);
    EXPECT_EQ(area[kKindOffset], kFileKindBurnedIn);
    EXPECT_EQ(fieldU16(area, kSettingsDateOffset), (44u << 9) | (5u << 5) | 17u);
    EXPECT_EQ(fieldI32(area, kInterfaceSizeOffset), 0);
    // 0x94 is 0x80 + 0x10 + 0x04, so 0x08 gives 0 and 0x10 gives a nonzero result.
    bool separate = (flags & 0x94) != 0;
    EXPECT_EQ(platform.hasFile("/work/kve/kvecfg.dat"), separate) << flags;
    EXPECT_FALSE(platform.hasFile("/work/kve/kveui.dat"));
    if (separate) {
      std::string file = platform.fileContents("/work/kve/kvecfg.dat");
      ASSERT_EQ(file.size(), kConfigAreaSize);
      // The separate file carries another kind byte than the executable's area, although both hold
      // the same settings.
      EXPECT_EQ(file[kKindOffset], kFileKindMacroWithConfig);
      EXPECT_EQ(file.substr(kSettingsOffset), bytes.substr(kFakeEditorAreaAt + kSettingsOffset, kSettingsSize));
    }
  }
}

// USERPROFILE comes first, then HOMEDRIVE and HOMEPATH joined, and HOME only when those give
// nothing. The comparison ignores letter case, so "/Home/Me" matches "/home/me/kbd.ui".
TEST(InterfaceSourceName, TheHomeFolderBecomesATilde) {
  struct Case {
    std::map<std::string, std::string> environment;
    bool quietNoPrompt;
    const char* source;
    const char* recorded;
  } cases[] = {
      {{{"USERPROFILE", "/Home/Me"}, {"HOME", "/other"}}, false, "/home/me/kbd.ui", "~/kbd.ui"},
      {{{"HOMEDRIVE", "/home"}, {"HOMEPATH", "/me"}}, false, "/home/me/kbd.ui", "~/kbd.ui"},
      {{{"HOME", "/home/me"}}, false, "/home/me/kbd.ui", "~/kbd.ui"},
      {{{"HOME", "/elsewhere"}}, false, "/home/me/kbd.ui", "/home/me/kbd.ui"},
      {{{"HOME", "/home/me"}}, true, "/home/me/2024/kbd.ui", "~/ui/kbd.ui"},
      {{{"HOME", "/home/me"}}, false, "/home/me/2024/kbd.ui", "~/2024/kbd.ui"},
  };
  for (const Case& test : cases) {
    MemoryPlatform platform;
    platform.environmentValues = test.environment;
    Compiler c(platform);
    c.names.sourceName = test.source;
    // The digit-folder rule needs both options. With them "/home/me/2024/kbd.ui" first becomes
    // "~/2024/kbd.ui" and then "~/ui/kbd.ui"; without them it stops after the first step.
    c.options.quiet = c.options.noPrompt = test.quietNoPrompt;
    EXPECT_EQ(interfaceSourceName(c), test.recorded) << test.source;
  }
}

}  // namespace
}  // namespace orc
