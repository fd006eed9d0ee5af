#pragma once
// Numbered diagnostics: reporting, console conventions, warning switches and
// the run's finish. Numbers 1-99 are notes, 100-199 warnings, 200-299 errors,
// 300 and above fatal errors that end the run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "diag/format.h"
#include "diag/machine_format.h"
#include "diag/recording.h"
#include "platform/platform.h"

namespace orc {

struct RunState;

enum class MessageMode { normal, burnIn };

// The class of a message, given by its number's range.
enum class MessageClass : uint8_t { note, warning, error, fatal };

// Every numbered message by name (messages.def).
enum class Msg : uint16_t {
#define MESSAGE(number, name, messageClass, text) name,
#define WARNING_SWITCH(name, number)
#include "diag/messages.def"
#undef MESSAGE
#undef WARNING_SWITCH
};

struct MessageRecord {
  int number;
  MessageClass messageClass;
  std::string_view name;
  std::string_view text;  // a format for formatMessage
};

inline constexpr MessageRecord kMessages[] = {
#define MESSAGE(number, name, messageClass, text) {number, MessageClass::messageClass, #name, text},
#define WARNING_SWITCH(name, number)
#include "diag/messages.def"
#undef MESSAGE
#undef WARNING_SWITCH
};

constexpr const MessageRecord& messageRecord(Msg message) { return kMessages[static_cast<size_t>(message)]; }

// A note or warning that `#warning Name Value` can switch off.
struct WarningEntry {
  std::string_view name;
  int number;
  int index;  // into DiagState::warningOff
};

inline constexpr int kWarningSwitches = 19;
// Messages shown in one run. Past them notes and warnings are no longer
// shown, and an error ends the run.
inline constexpr int kMessageLimit = 256;

struct DiagState {
  MessageMode messageMode = MessageMode::normal;
  int exitSeverity = 0;   // 0 notes only, 1 warnings, 2 errors; the exit code
  int errorCount = 0;     // the output writers write nothing while it is not 0
  int messageCount = 0;
  bool limitSaid = false;  // "Too many warnings/errors" was printed
  bool bannerShown = false;
  bool lineOpen = false;  // a "File: " line waits for its line end
  int lastFileShown = 0;
  bool finished = false;
  bool endedEarly = false;  // the run ends through finishRun (a fatal message, a command-line error)
  std::array<bool, kWarningSwitches> warningOff{};
  // The names of every source file opened, in opening order; a file number is
  // a position in this list.
  std::vector<std::string> sourceNames;
  // The included-file record (1-based, the reader's includedFiles) of the
  // file being read: tokens and declarations are stamped with it.
  int currentSourceRecord = 0;
  // --diagnostics-format or ORC_DIAGNOSTICS: the machine formats leave out
  // the banner, the "File:" lines, the dots and the progress lines.
  DiagnosticsFormat format = DiagnosticsFormat::text;
  // --diagnostics-color: whether the gcc format is shown in colours.
  ColourChoice colourChoice = ColourChoice::automatic;
  // A "did you mean" text for the next message, printed after it in the
  // machine formats only; empty when there is none.
  std::string hint;
  // The language server's records of the compile; null for orc32.
  Recording* recording = nullptr;
};

// Where a construct began, kept while later tokens are read: messages about
// the construct are placed there.
struct SourcePosition {
  int file = 0;
  int line = 0;
  int column = 0;
};

using MessageArgs = std::initializer_list<FormatArg>;

// Reports `message`, its text filled with `args`, at the given position.
// Returns only when the message does not end the run.
void reportMessage(RunState& c, Msg message, int file, int line, int column, MessageArgs args = {});
// The same, placed at no source position: (last file shown, 0, 0).
void reportHere(RunState& c, Msg message, MessageArgs args = {});
void reportAtPosition(RunState& c, Msg message, SourcePosition at, MessageArgs args = {});
// (reportAtToken, at the current token, is the lexer's: lex/token.h.)
// The one primitive the reports above go through: message `number` with a
// finished text. Only the diagnostics' own tests call it directly.
void reportNumbered(RunState& c, int number, int file, int line, int column, std::string_view text);
// Finds a `#warning` name (case-blind) and sets its switch: value 0 turns the
// message off. Returns false when there is no such name.
bool setWarningSwitch(RunState& c, std::string_view name, bool enabled);
const WarningEntry* findWarning(std::string_view name);

// True in the gcc and json formats.
bool machineDiagnostics(const RunState& c);
// True when gcc-format lines get colours: asked for with
// --diagnostics-color=always, or standard output is a terminal whose TERM
// is set and not "dumb", NO_COLOR is not set and the choice is not never.
bool gccColours(RunState& c);
// A line about the compile's progress ("Writing output to file ..."), left
// out in the machine formats.
void printProgressLine(RunState& c, std::string_view text);

void printBanner(RunState& c);
void printText(RunState& c, std::string_view text);  // no line end
// A line of the run (usage, progress of a batch); in the machine formats it
// goes to standard error, so that standard output holds diagnostics only.
void printLine(RunState& c, std::string_view text);
void printFileLine(RunState& c, int file);
void endOpenLine(RunState& c);

// Prints `message` placed at no source position and raises the exit
// severity, without counting it or ending the run: for the run's closing
// work, which reports while the run is ending.
void printMessageLine(RunState& c, Msg message, MessageArgs args = {});
// The end of the run, from wherever the run is (a fatal message, a
// command-line error): does the run's closing work (closeRun,
// diag/run_files.h) and ends the run through the platform (endRun), with
// the exit severity as the exit code.
[[noreturn]] void finishRun(RunState& c);
// For the run's entry point, after memory ran out somewhere in the run (the
// stack unwound up to it): message 304 and the run's end, also while burning
// in. The result is the exit code, when the platform's endRun returns here.
int endOutOfMemory(RunState& c);

}  // namespace orc
