#pragma once
// Diagnostics for editors and build tools: "path:line:column: error: text
// [2305]" lines, which the usual error-list parsers read, or one JSON object
// per line. Both are chosen by the user; the default layout is untouched.
#include <string>
#include <string_view>

namespace orc {

enum class DiagnosticsFormat { text, gcc, json };

// One diagnostic as the machine formats carry it.
struct MachineDiagnostic {
  std::string_view path;  // empty: the message belongs to no file
  int line = 0;           // 0: no position in the file
  int column = 0;
  std::string_view severity;  // "note", "warning" or "error"
  int code = 0;               // the four-digit code of the default layout, 0 for hints
  std::string_view message;
};

// Reads a format name ("gcc", "json" or "text"); false for any other word.
bool parseDiagnosticsFormat(std::string_view name, DiagnosticsFormat& format);
// The line of one diagnostic, with its line end.
std::string gccDiagnostic(const MachineDiagnostic& d);
std::string jsonDiagnostic(const MachineDiagnostic& d);
// `text` as the body of a JSON string: quotes, backslashes and control
// bytes escaped, bytes from 0x80 up read in the editor's code page
// (Windows-1252) and written as \u escapes, so any byte gives valid JSON.
std::string jsonEscape(std::string_view text);

}  // namespace orc
