#include "diag/messages.h"

#include <cstdlib>
#include <new>

#include "build_info.h"
#include "diag/run_state.h"
#include "platform/paths.h"

namespace orc {
namespace {

struct SwitchName {
  std::string_view name;
  int number;
};

constexpr SwitchName kSwitchNames[] = {
#define MESSAGE(number, name, messageClass, text)
#define WARNING_SWITCH(name, number) {#name, number},
#include "diag/messages.def"
#undef MESSAGE
#undef WARNING_SWITCH
};
constexpr size_t kSwitchCount = std::size(kSwitchNames);
static_assert(kSwitchCount + 1 == kWarningSwitches, "switch 0 stands for a number missing from the table");

// The notes and warnings that can be switched off, with their `#warning`
// names; the switch index is the position in the table, from 1.
constexpr std::array<WarningEntry, kSwitchCount> kWarningTable = [] {
  std::array<WarningEntry, kSwitchCount> table{};
  for (size_t i = 0; i < kSwitchCount; ++i)
    table[i] = {kSwitchNames[i].name, kSwitchNames[i].number, static_cast<int>(i + 1)};
  return table;
}();

constexpr MessageClass classOfNumber(int number) {
  return number < 100 ? MessageClass::note
         : number < 200 ? MessageClass::warning
         : number < 300 ? MessageClass::error
                        : MessageClass::fatal;
}

constexpr bool hasSwitch(int number) {
  for (const SwitchName& entry : kSwitchNames)
    if (entry.number == number) return true;
  return false;
}

// Each record's class is the one its number gives, every note and warning
// can be switched off, and no message is written twice.
constexpr bool recordsAreConsistent() {
  for (size_t i = 0; i < std::size(kMessages); ++i) {
    const MessageRecord& record = kMessages[i];
    if (record.number < 1 || classOfNumber(record.number) != record.messageClass) return false;
    if (record.number < 200 && !hasSwitch(record.number)) return false;
    for (size_t j = 0; j < i; ++j)
      if (kMessages[j].number == record.number && kMessages[j].text == record.text) return false;
  }
  return true;
}
static_assert(recordsAreConsistent());

const WarningEntry* warningForNumber(int number) {
  for (const WarningEntry& entry : kWarningTable)
    if (entry.number == number) return &entry;
  return nullptr;
}

void printDigits(std::string& out, int value, int width) {
  std::string digits;
  appendDecimal(digits, value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Appends `text` with every control byte but the line end, and DEL, shown as
// '?': a message quotes source text, and a byte from a source must not move
// the cursor, clear the screen or end the line on the user's terminal.
void appendPrintable(std::string& out, std::string_view text) {
  size_t start = out.size();
  out.append(text);
  for (char *p = out.data() + start, *end = out.data() + out.size(); p != end; ++p) {
    auto byte = static_cast<unsigned char>(*p);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) *p = '?';
  }
}

// Keeps a message and its hint for the language server.
[[gnu::cold, gnu::noinline]] void recordMessage(DiagState& d, int number, int file, int line, int column, std::string_view text) {
  d.recording->messages.push_back({number, file, line, column, std::string(text), d.hint});
}

}  // namespace

const WarningEntry* findWarning(std::string_view name) {
  for (const WarningEntry& entry : kWarningTable)
    if (equalsNoCase(entry.name, name)) return &entry;
  return nullptr;
}

bool setWarningSwitch(RunState& c, std::string_view name, bool enabled) {
  const WarningEntry* entry = findWarning(name);
  if (entry == nullptr) return false;
  c.diag.warningOff[entry->index] = !enabled;
  return true;
}

bool machineDiagnostics(const RunState& c) { return c.diag.format != DiagnosticsFormat::text; }

bool gccColours(RunState& c) {
  ColourChoice choice = c.diag.colourChoice;
  if (choice != ColourChoice::automatic) return choice == ColourChoice::always;
  // A terminal that cannot show colours says so with TERM=dumb or no TERM
  // at all; an editor's compile buffer (INSIDE_EMACS) reads the lines for
  // their places, which escape sequences would hide.
  const char* noColour = c.platform.environment("NO_COLOR");
  const char* terminal = c.platform.environment("TERM");
  if (terminal == nullptr || std::string_view(terminal) == "dumb") return false;
  if (c.platform.environment("INSIDE_EMACS") != nullptr) return false;
  return c.platform.stdoutIsTerminal() && (noColour == nullptr || noColour[0] == '\0');
}

void printProgressLine(RunState& c, std::string_view text) {
  if (!machineDiagnostics(c)) printLine(c, text);
}

void printBanner(RunState& c) {
  if (c.diag.bannerShown) return;
  c.diag.bannerShown = true;
  if (c.options.quiet || machineDiagnostics(c)) return;
  std::string banner = "Ormal Compiler V4.50.27 - Windows 32-bit  ";
  banner += kBuildTag;
  banner += ' ';
  banner += kBuildDate;
  banner += "  (12459)\n";
  c.platform.writeConsole(banner);
}

void endOpenLine(RunState& c) {
  printBanner(c);
  if (!c.diag.lineOpen) return;
  c.diag.lineOpen = false;
  if (!machineDiagnostics(c)) c.platform.writeConsole("\n");  // the machine formats open no line
}

void printText(RunState& c, std::string_view text) {
  if (machineDiagnostics(c)) return;
  printBanner(c);
  c.platform.writeConsole(text);
}

void printLine(RunState& c, std::string_view text) {
  endOpenLine(c);
  if (machineDiagnostics(c)) {
    c.platform.writeErrorConsole(std::string(text) + '\n');
    return;
  }
  c.platform.writeConsole(text);
  c.platform.writeConsole("\n");
}

void printFileLine(RunState& c, int file) {
  if (machineDiagnostics(c)) {
    c.diag.lastFileShown = file;
    return;
  }
  endOpenLine(c);
  const std::vector<std::string>& names = c.diag.sourceNames;
  size_t index = file > 0 && static_cast<size_t>(file) < names.size() ? static_cast<size_t>(file) : 0;
  std::string line = "File: ";
  if (index < names.size()) appendPrintable(line, names[index]);
  c.platform.writeConsole(line);
  c.diag.lineOpen = true;
  c.diag.lastFileShown = file;
}

// The path of a file in the machine formats: relative to the current
// directory when the file lies inside it, else the whole path.
static std::string machinePath(RunState& c, int file) {
  const std::vector<std::string>& names = c.diag.sourceNames;
  if (file < 0 || static_cast<size_t>(file) >= names.size()) return "";
  return relativePath(names[static_cast<size_t>(file)], c.platform.currentDirectory());
}

// One message, with the hint waiting for it, in a machine format: in gcc
// lines the hint is a note line after it, in JSON the record's child.
static void printMachineMessage(RunState& c, int severity, int code, int file, int line, int column,
                                std::string_view text, std::string_view switchName = {}) {
  constexpr std::string_view kSeverityWords[] = {"note", "warning", "error"};
  std::string path = machinePath(c, file);
  MachineDiagnostic message{path, line, column, kSeverityWords[severity], code, text, switchName};
  MachineDiagnostic hint{path, line, column, "note", 0, c.diag.hint, {}};
  bool hasHint = !c.diag.hint.empty();
  if (c.diag.format == DiagnosticsFormat::json) {
    c.platform.writeConsole(jsonDiagnostic(message, hasHint ? &hint : nullptr));
  } else {
    bool colours = gccColours(c);
    c.platform.writeConsole(gccDiagnostic(message, colours));
    if (hasHint) c.platform.writeConsole(gccDiagnostic(hint, colours));
  }
  c.diag.hint.clear();
}

// With --werror a warning counts as an error (not while burning in, where
// errors themselves are reported as warnings).
static bool warningIsError(const RunState& c, int number) {
  return number >= 100 && number < 200 && c.options.warningsAreErrors && c.diag.messageMode != MessageMode::burnIn;
}

// Prints one message line and raises the exit severity; steps shared by
// every report, the run's closing work included.
static void printMessage(RunState& c, int number, int file, int line, int column, std::string_view text) {
  DiagState& d = c.diag;
  if (file != d.lastFileShown) printFileLine(c, file);
  bool burnIn = d.messageMode == MessageMode::burnIn;
  int severity = number < 100 ? 0 : number < 200 ? 1 : burnIn ? 1 : 2;
  if (warningIsError(c, number)) severity = 2;
  if (severity > d.exitSeverity) d.exitSeverity = severity;

  int code = number < 100 ? number : number < 200 || burnIn ? 1000 + number : 2000 + number;
  if (machineDiagnostics(c)) {
    const WarningEntry* entry = number < 200 ? warningForNumber(number) : nullptr;
    printMachineMessage(c, severity, code, file, line, column, text, entry ? entry->name : std::string_view());
    return;
  }
  d.hint.clear();
  std::string out;
  out.reserve(32 + text.size());
  out += severity == 0 ? "Note   " : severity == 1 ? "Warning" : "Error  ";
  out += ' ';
  printDigits(out, code, 4);
  out += ' ';
  size_t position = out.size();  // " (line,column)" in a field of 12, cut when longer
  out += " (";
  appendDecimal(out, line);
  out += ',';
  appendDecimal(out, column);
  out += ')';
  out.resize(position + 12, ' ');
  appendPrintable(out, text);
  out += '\n';
  endOpenLine(c);
  c.platform.writeConsole(out);
}

// The line that says the message limit was reached, once a run; in the
// machine formats an error when the limit ends the run, else a note.
static void sayMessageLimit(RunState& c, bool endsRun) {
  DiagState& d = c.diag;
  if (d.limitSaid) return;
  d.limitSaid = true;
  if (machineDiagnostics(c)) {
    printMachineMessage(c, endsRun ? 2 : 0, 0, -1, 0, 0, "Too many warnings/errors");
    return;
  }
  endOpenLine(c);
  c.platform.writeConsole("Too many warnings/errors\n");
}

void reportNumbered(RunState& c, int number, int file, int line, int column, std::string_view text) {
  DiagState& d = c.diag;
  if (number <= 199) {
    const WarningEntry* entry = warningForNumber(number);
    if (entry == nullptr) {
      reportMessage(c, Msg::WarningIndexOutOfRange, file, line, column);
    } else if (d.warningOff[entry->index]) {
      return;
    }
  }
  if (d.recording != nullptr) [[unlikely]]
    recordMessage(d, number, file, line, column, text);
  bool burnIn = d.messageMode == MessageMode::burnIn;
  bool pastLimit = d.messageCount >= kMessageLimit;
  if (pastLimit && number < 200) {
    // Past the limit notes and warnings are counted out, not shown, and the
    // compile goes on: a correct source may have any number of them.
    sayMessageLimit(c, false);
    if (number >= 100 && d.exitSeverity < 1) d.exitSeverity = 1;
    d.hint.clear();
    return;
  }
  printMessage(c, number, file, line, column, text);
  if (pastLimit) {
    sayMessageLimit(c, !burnIn);
    if (!burnIn) {
      // The run stops short of its output: never report that as success.
      d.exitSeverity = 2;
      finishRun(c);
    }
    ++d.errorCount;
  } else {
    if (number >= 200 || warningIsError(c, number)) ++d.errorCount;
    if (number >= 300 && !burnIn) finishRun(c);
  }
  ++d.messageCount;
}

void reportMessage(RunState& c, Msg message, int file, int line, int column, MessageArgs args) {
  const MessageRecord& record = messageRecord(message);
  reportNumbered(c, record.number, file, line, column, formatMessage(record.text, args));
}

void printMessageLine(RunState& c, Msg message, MessageArgs args) {
  const MessageRecord& record = messageRecord(message);
  printMessage(c, record.number, c.diag.lastFileShown, 0, 0, formatMessage(record.text, args));
}

void reportHere(RunState& c, Msg message, MessageArgs args) {
  reportMessage(c, message, c.diag.lastFileShown, 0, 0, args);
}

void reportAtPosition(RunState& c, Msg message, SourcePosition at, MessageArgs args) {
  reportMessage(c, message, at.file, at.line, at.column, args);
}

[[noreturn]] void finishRun(RunState& c) {
  c.diag.endedEarly = true;
  c.platform.endRun(closeRun(c));
  // endRun does not return; the optimiser cannot see that through the
  // virtual call.
  std::abort();
}

}  // namespace orc

namespace orc {

int endOutOfMemory(RunState& c) {
  c.diag.messageMode = MessageMode::normal;
  try {
    reportHere(c, Msg::OutOfMemory);  // ends the run: on the system's platform, here
  } catch (const RunEnded&) {
  } catch (const std::bad_alloc&) {
    // Not even the message could be made: the closing work alone.
  }
  c.diag.exitSeverity = 2;
  try {
    return closeRun(c);
  } catch (const std::bad_alloc&) {
    return 2;
  }
}

}  // namespace orc
