#include "diag/messages.h"

#include "build_info.h"
#include "compiler.h"
#include "platform/paths.h"

namespace orc {
namespace {

// The notes and warnings that can be switched off, with their `#warning`
// names and switch indexes.
constexpr WarningEntry kWarningTable[] = {
    {"DeclaredButNeverUsed", 1, 1},     {"AssignedButNeverUsed", 2, 2},
    {"InfiniteLoop", 3, 3},             {"MenuWidthTooLarge", 4, 4},
    {"KVEKeyName", 5, 5},               {"CreateLoadableMacros", 6, 6},
    {"MessageDirective", 7, 7},         {"UsedBeforeInitialization", 101, 8},
    {"NotInitialized", 102, 9},         {"DivideByZero", 103, 10},
    {"ReturnValueExpected", 104, 11},   {"StringTruncated", 105, 12},
    {"DuplicateKeyDefined", 106, 13},   {"TooManyElementsInArray", 107, 14},
    {"NotUsed", 108, 15},               {"WarnDirective", 109, 16},
    {"InfiniteLoopDownToBy", 8, 17},
};

const WarningEntry* warningForNumber(int number) {
  for (const WarningEntry& entry : kWarningTable)
    if (entry.number == number) return &entry;
  return nullptr;
}

void printDigits(std::string& out, int value, int width) {
  std::string digits = formatMessage("%ld", {value});
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Appends `text` with every control byte but the line end, and DEL, shown as
// '?': a message quotes source text, and a byte from a source must not move
// the cursor, clear the screen or end the line on the user's terminal.
void appendPrintable(std::string& out, std::string_view text) {
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    out += (byte < 0x20 && ch != '\n') || byte == 0x7F ? '?' : ch;
  }
}

}  // namespace

const WarningEntry* findWarning(std::string_view name) {
  for (const WarningEntry& entry : kWarningTable)
    if (equalsNoCase(entry.name, name)) return &entry;
  return nullptr;
}

bool setWarningSwitch(Compiler& c, std::string_view name, bool enabled) {
  const WarningEntry* entry = findWarning(name);
  if (entry == nullptr) return false;
  c.diag.warningOff[entry->index] = !enabled;
  return true;
}

void printBanner(Compiler& c) {
  if (c.diag.bannerShown) return;
  c.diag.bannerShown = true;
  if (c.options.quiet) return;
  std::string banner = "Ormal Compiler V4.50.27 - Windows 32-bit  ";
  banner += kBuildTag;
  banner += ' ';
  banner += kBuildDate;
  banner += "  (12459)\n";
  c.platform.writeConsole(banner);
}

void endOpenLine(Compiler& c) {
  printBanner(c);
  if (!c.diag.lineOpen) return;
  c.diag.lineOpen = false;
  c.platform.writeConsole("\n");
}

void printText(Compiler& c, std::string_view text) {
  printBanner(c);
  c.platform.writeConsole(text);
}

void printLine(Compiler& c, std::string_view text) {
  endOpenLine(c);
  c.platform.writeConsole(text);
  c.platform.writeConsole("\n");
}

void printFileLine(Compiler& c, int file) {
  endOpenLine(c);
  const std::vector<std::string>& names = c.diag.sourceNames;
  size_t index = file > 0 && static_cast<size_t>(file) < names.size() ? static_cast<size_t>(file) : 0;
  std::string line = "File: ";
  if (index < names.size()) appendPrintable(line, names[index]);
  c.platform.writeConsole(line);
  c.diag.lineOpen = true;
  c.diag.lastFileShown = file;
}

// Prints one message line and raises the exit severity; steps shared by
// every report, the run's finish included.
static void printMessage(Compiler& c, int number, int file, int line, int column, std::string_view text) {
  DiagState& d = c.diag;
  if (file != d.lastFileShown) printFileLine(c, file);
  bool burnIn = d.messageMode == MessageMode::burnIn;
  int severity = number < 100 ? 0 : number < 200 ? 1 : burnIn ? 1 : 2;
  if (severity > d.exitSeverity) d.exitSeverity = severity;

  std::string out;
  int code = number < 100 ? number : number < 200 || burnIn ? 1000 + number : 2000 + number;
  out += severity == 0 ? "Note   " : severity == 1 ? "Warning" : "Error  ";
  out += ' ';
  printDigits(out, code, 4);
  out += ' ';
  std::string position = formatMessage(" (%ld,%ld)", {line, column});
  position.resize(12, ' ');
  out += position;
  appendPrintable(out, text);
  out += '\n';
  endOpenLine(c);
  c.platform.writeConsole(out);
}

void reportMessage(Compiler& c, int number, int file, int line, int column, std::string_view text) {
  DiagState& d = c.diag;
  if (number <= 199) {
    const WarningEntry* entry = warningForNumber(number);
    if (entry == nullptr) {
      reportMessage(c, 347, c.token.fileIndex, c.token.line, c.token.column, "Warning index out of range");
    } else if (d.warningOff[entry->index]) {
      return;
    }
  }
  printMessage(c, number, file, line, column, text);
  bool burnIn = d.messageMode == MessageMode::burnIn;
  if (d.messageCount >= kMessageLimit) {
    c.platform.writeConsole("Too many warnings/errors\n");
    if (!burnIn) {
      // The run stops short of its output: never report that as success.
      d.exitSeverity = 2;
      finishRun(c);
    }
    ++d.errorCount;
  } else {
    if (number >= 200) ++d.errorCount;
    if (number >= 300 && !burnIn) finishRun(c);
  }
  ++d.messageCount;
}

void reportHere(Compiler& c, int number, std::string_view text) {
  reportMessage(c, number, c.diag.lastFileShown, 0, 0, text);
}

int closeRun(Compiler& c) {
  DiagState& d = c.diag;
  if (!d.finished) {
    d.finished = true;
    closeAllFiles(c);
    bool sourceOpened = c.files.mainSourceSlot != -1 || !d.sourceNames.empty();
    if (sourceOpened && !c.options.burnIn && d.exitSeverity == 2 && !c.names.outputName.empty()) {
      // After a failed compile no compiled macro file of that name remains:
      // neither an old one nor one this run completed before a later fatal
      // error (a failed close of the map).
      if (c.platform.eraseFile(c.names.outputName) == EraseResult::failed) {
        printMessage(c, 312, d.lastFileShown, 0, 0,
                     formatMessage("Error erasing file '%s'", {c.names.outputName}));
      }
    }
    if (d.lineOpen) {
      d.lineOpen = false;
      c.platform.writeConsole("\n");
    }
    c.platform.flushConsole();
  }
  return d.exitSeverity;
}

SourcePosition tokenPosition(const Compiler& c) { return {c.token.fileIndex, c.token.line, c.token.column}; }

void reportAtPosition(Compiler& c, int number, SourcePosition at, std::string_view text) {
  reportMessage(c, number, at.file, at.line, at.column, text);
}

void reportAtToken(Compiler& c, int number, std::string_view text) {
  reportAtPosition(c, number, tokenPosition(c), text);
}

[[noreturn]] void finishRun(Compiler& c) { throw RunEnded{closeRun(c)}; }

}  // namespace orc
