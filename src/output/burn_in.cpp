#include "output/burn_in.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <span>
#include <vector>

#include "compiler.h"
#include "diag/prompts.h"
#include "io/work_files.h"
#include "platform/paths.h"

namespace orc {
namespace {

constexpr size_t intSettingNamed(std::string_view name) {
  for (size_t word = 0; word < std::size(kIntSettings); ++word)
    if (kIntSettings[word].name == name) return word;
  return kIntSettingCount;
}
// GuiStartupFlags bits that make every burn-in also write the separate files.
constexpr size_t kGuiStartupFlagsWord = intSettingNamed("GuiStartupFlags");
static_assert(kGuiStartupFlagsWord < kIntSettingCount);
constexpr uint16_t kSeparateFilesFlags = 0x94;
constexpr size_t kYesNoAnswerSize = 8;
// The executables tried when no editor was named, in order; the last is used
// when none of them exists.
constexpr const char* kEditorCandidates[] = {"kvw32", "kv32", "k", "v", "e"};
constexpr const char* kEditorExtension = ".exe";
constexpr const char* kInterfaceFileName = "kveui.dat";
constexpr const char* kSettingsFileName = "kvecfg.dat";

// What the compile has to burn in.
struct BurnInParts {
  SectionSizes sizes;
  bool hasInterface = false;  // code, public procedures or key tables
  size_t dataSize = 0;        // key tables + publics + code
  bool hasSettings = false;   // a configuration section was compiled
};

BurnInParts burnInParts(const Compiler& c) {
  BurnInParts parts;
  parts.sizes = sectionSizes(c);
  const SectionSizes& s = parts.sizes;
  parts.hasInterface = s.code != 0 || s.publics != kPublicsHeadSize || s.keyTables != 0;
  if (parts.hasInterface) parts.dataSize = s.keyTables + s.publics + s.code;
  parts.hasSettings = c.config.hasConfigSection;
  return parts;
}

std::string directoryPart(const std::string& path) { return path.substr(0, fileNamePos(path)); }

// A new work file for `target` (io/work_files.h); -1 after message 339.
int createWorkFile(Compiler& c, const std::string& target) {
  return beginOutput(c, target, Msg::CannotCreateWorkFile);
}

// Gives back the top slot after its file was closed.
void releaseSlot(Compiler& c, int slot) {
  if (c.files.fileTop == slot) --c.files.fileTop;
}

bool closeAndRelease(Compiler& c, int slot) {
  bool closed = closeFile(c, slot);
  releaseSlot(c, slot);
  return closed;
}

std::string homeDirectory(Compiler& c) {
  if (const char* profile = c.platform.environment("USERPROFILE")) return profile;
  std::string home;
  if (const char* drive = c.platform.environment("HOMEDRIVE")) home += drive;
  if (const char* path = c.platform.environment("HOMEPATH")) home += path;
  if (const char* own = c.platform.environment("HOME"); home.empty() && own != nullptr) home = own;
  return home;
}

// A source in a folder whose name begins with a digit is recorded as in the
// folder "ui" beside it.
std::string numberedFolderAsUi(const std::string& name) {
  size_t file = fileNamePos(name);
  if (file == 0) return name;
  size_t folder = fileNamePos(std::string_view(name).substr(0, file - 1));
  if (folder + 1 >= file || name[folder] < '0' || name[folder] > '9') return name;
  return name.substr(0, folder) + "ui" + name[file - 1] + name.substr(file);
}

// The 329-byte head with the source's name, then the key tables, the publics
// and the code. The result is the size written, 0 after a failed write.
size_t writeInterfacePart(Compiler& c, int slot, const BurnInParts& parts) {
  ConfigArea& area = c.output.config;
  std::string name = interfaceSourceName(c);
  name.resize(std::min(name.size(), kSourceNameSize - 1));  // the field keeps a terminating zero
  std::fill_n(area.begin() + kSourceNameOffset, kSourceNameSize, 0);
  std::copy(name.begin(), name.end(), area.begin() + kSourceNameOffset);
  const SectionSizes& s = parts.sizes;
  const std::span<const uint8_t> pieces[] = {{area.data(), kInterfaceHeadSize},
                                             {c.keys.section.data(), s.keyTables},
                                             {c.output.publics.bytes.data(), s.publics},
                                             {c.code.bytes.data(), s.code}};
  size_t total = 0;
  for (std::span<const uint8_t> piece : pieces) {
    if (!writeFile(c, slot, piece.data(), piece.size())) return 0;
    total += piece.size();
  }
  return total;
}

// The editor executable: the name given, completed, or the first candidate
// that exists.
void chooseEditor(Compiler& c) {
  std::string& editor = c.names.editorName;
  bool given = !editor.empty();
  completeFileName(c, editor, kEditorCandidates[0], kEditorExtension, true);
  for (size_t i = 1; !given && i < std::size(kEditorCandidates); ++i) {
    std::vector<FindEntry> found = c.platform.findFiles(editor);
    if (acceptFindResult(c, found, 0) < found.size()) break;
    editor.clear();
    completeFileName(c, editor, kEditorCandidates[i], kEditorExtension, true);
  }
  printLine(c, "");
  printLine(c, formatMessage("Burning configuration into file '%s'", {editor}));
}

// Reads the whole executable into `bytes`; false after a reported failure.
bool readExecutable(Compiler& c, std::vector<uint8_t>& bytes) {
  int slot = openFileHere(c, c.names.editorName, 'r');
  if (slot < 0) return false;
  c.files.editorSlot = slot;
  long size = fileSizeOf(c, slot);
  bool read = size > 0;
  if (read) {
    try {
      bytes.resize(static_cast<size_t>(size));
      read = readWhole(c, slot, bytes.data(), bytes.size());
    } catch (const std::bad_alloc&) {
      reportHere(c, Msg::OutOfMemory);
      read = false;
    }
  }
  bool closed = closeAndRelease(c, slot);
  c.files.editorSlot = -1;
  return read && closed;
}

// An editor of another version: nothing is burned and the run ends as failed.
[[noreturn]] void endWithVersionMismatch(Compiler& c) {
  reportHere(c, Msg::VersionMismatch);
  c.diag.messageMode = MessageMode::normal;
  c.diag.exitSeverity = 2;
  finishRun(c);
}

// The settings of the compile, stamped, into the executable's area.
void burnSettings(Compiler& c, std::span<uint8_t> area, uint16_t date, uint16_t time) {
  setFieldU16(area, kSettingsDateOffset, date);
  setFieldU16(area, kSettingsTimeOffset, time);
  area[kKindOffset] = c.options.altBurnKind ? kFileKindAltBurnedIn : kFileKindBurnedIn;
  std::copy(c.config.settings.begin(), c.config.settings.end(), area.begin() + kSettingsOffset);
}

// Writes the new executable as a work file beside it, the first `keep` bytes
// of the changed old one and the interface part, and puts it in its place.
bool writeNewExecutable(Compiler& c, const std::vector<uint8_t>& bytes, size_t keep, const BurnInParts& parts) {
  const std::string& editor = c.names.editorName;
  int slot = createWorkFile(c, editor);
  if (slot < 0) return false;
  bool written = writeFile(c, slot, bytes.data(), keep) &&
                 (!parts.hasInterface || writeInterfacePart(c, slot, parts) != 0);
  if (!written) {
    closeAndRelease(c, slot);  // erases the work file
    return false;
  }
  // The rename reaches the disk before the run says it is done.
  bool replaced = commitOutput(c, slot) && syncOutputFolders(c);
  releaseSlot(c, slot);
  if (replaced) printLine(c, "Installation successful! Interface burned into editor.");
  return replaced;
}

// The burn-in into the executable, in the burn-in message mode; false after
// a failure, the executable untouched.
bool burnIntoExecutable(Compiler& c, const BurnInParts& parts) {
  LocalTime now;
  if (!c.platform.currentTime(now)) {
    reportHere(c, Msg::TimeOfDayUnknown);
    return false;
  }
  chooseEditor(c);
  std::vector<uint8_t> bytes;
  if (!readExecutable(c, bytes)) return false;
  size_t at = findConfigArea(bytes.data(), bytes.size());
  std::span<uint8_t> area = at == std::string::npos ? std::span<uint8_t>() : std::span(bytes).subspan(at, kConfigAreaSize);
  if (!area.empty() && fieldU16(area, kVersionOffset) != kInternalVersion) endWithVersionMismatch(c);
  if (!area.empty() && fieldI32(area, kBaseSizeOffset) == 0) setFieldI32(area, kBaseSizeOffset, static_cast<int32_t>(bytes.size()));
  // The base size recorded by an earlier burn-in must lie behind the area.
  uint32_t base = area.empty() ? 0 : static_cast<uint32_t>(fieldI32(area, kBaseSizeOffset));
  if (area.empty() || base < at + kConfigAreaSize || base > bytes.size()) {
    reportHere(c, !area.empty() && base > bytes.size() ? Msg::BaseSizePastEnd : Msg::ConfigAreaNotFound);
    return false;
  }
  if (!parts.hasSettings && !parts.hasInterface) return false;
  uint16_t date = dosDate(now), time = dosTime(now);
  if (parts.hasSettings) burnSettings(c, area, date, time);
  if (!parts.hasInterface) return writeNewExecutable(c, bytes, bytes.size(), parts);
  setFieldU16(area, kInterfaceDateOffset, date);
  setFieldU16(area, kInterfaceTimeOffset, time);
  setFieldI32(area, kInterfaceSizeOffset, static_cast<int32_t>(parts.dataSize + kInterfaceHeadSize));
  return writeNewExecutable(c, bytes, base, parts);
}

// "kveui.dat" (the interface part) or "kvecfg.dat" (the whole configuration
// area, kind 1) in the folder of editorName, replacing an older one in one
// step through a work file.
bool writeSeparateFile(Compiler& c, const BurnInParts& parts, bool settings) {
  std::string path = directoryPart(c.names.editorName) + (settings ? kSettingsFileName : kInterfaceFileName);
  printLine(c, formatMessage(settings ? "Creating separate settings files '%s'" : "Creating separate user-interface file '%s'",
                             {path}));
  // As every output: a file that cannot be made (a folder that is not
  // there) is 305 with its name.
  int slot = beginOutput(c, path, Msg::ErrorOpeningFile);
  if (slot < 0) return false;
  ConfigArea& area = c.output.config;
  if (settings) area[kKindOffset] = kFileKindMacroWithConfig;
  bool written = settings ? writeFile(c, slot, area.data(), area.size()) : writeInterfacePart(c, slot, parts) != 0;
  if (!written) {
    closeAndRelease(c, slot);
    return false;
  }
  bool replaced = commitOutput(c, slot);
  releaseSlot(c, slot);
  return replaced;
}

bool reportNotBurned(Compiler& c) {
  reportHere(c, Msg::BurnInFailed, {c.names.editorName});
  return false;
}

bool writeSeparateFiles(Compiler& c, const BurnInParts& parts) {
  if (!parts.hasInterface && !parts.hasSettings) {
    printLine(c, "Unable to burn in interface - continuing...");
    return reportNotBurned(c);  // nothing written is no success
  }
  if (parts.hasInterface && !writeSeparateFile(c, parts, false)) return reportNotBurned(c);
  if (parts.hasSettings && !writeSeparateFile(c, parts, true)) return reportNotBurned(c);
  if (!syncOutputFolders(c)) return reportNotBurned(c);
  printLine(c, "Installation successful! Separate interface file(s) created.");
  return true;
}

// After a failed burn-in into the executable: true when the separate files
// are to be written instead (asked, unless prompting is off).
bool offerSeparateFiles(Compiler& c) {
  printLine(c, "Unable to burn in interface - continuing...");
  if (c.options.noPrompt) return reportNotBurned(c);
  std::string answer;
  promptLine(c, "Create separate automatically-loaded interface file(s) instead? [Y/N] ", answer, kYesNoAnswerSize);
  if (!answer.empty() && (answer[0] == 'Y' || answer[0] == 'y')) return true;
  return reportNotBurned(c);
}

}  // namespace

size_t findConfigArea(const uint8_t* bytes, size_t size) {
  for (size_t at = 0; at + kConfigAreaSize <= size; ++at)
    if (bytes[at] == kSignature[0] && std::equal(kSignature.begin(), kSignature.end(), bytes + at)) return at;
  return std::string::npos;
}

std::string interfaceSourceName(Compiler& c) {
  std::string name = c.names.sourceName;
  std::string home = homeDirectory(c);
  if (!home.empty() && name.size() >= home.size() && equalsNoCase(std::string_view(name).substr(0, home.size()), home))
    name = std::string(1, '~').append(name, home.size(), std::string::npos);
  if (c.options.quiet && c.options.noPrompt) name = numberedFolderAsUi(name);
  return name;
}

bool burnIn(Compiler& c) {
  BurnInParts parts = burnInParts(c);
  if (!c.options.separateFiles) {
    MessageMode saved = c.diag.messageMode;
    c.diag.messageMode = MessageMode::burnIn;
    bool burned = burnIntoExecutable(c, parts);
    c.diag.messageMode = saved;
    if (intSetting(c.config.settings, kGuiStartupFlagsWord) & kSeparateFilesFlags) {
      c.options.separateFiles = c.options.noPrompt = true;
    } else if (burned) {
      return true;
    } else if (!offerSeparateFiles(c)) {
      return false;
    }
  }
  return writeSeparateFiles(c, parts);
}

}  // namespace orc
