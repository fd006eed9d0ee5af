#pragma once
// Diagnostics for editors and build tools: "path:line:column: error: text
// [2305]" lines, which the usual error-list parsers read, or one JSON object
// per line. Both are chosen by the user; the default layout is untouched.
#include <string>
#include <string_view>

namespace orc {

enum class DiagnosticsFormat { text, gcc, json };

// --diagnostics-color: automatic colours the gcc format on a terminal unless
// NO_COLOR is set; always and never decide alone.
enum class ColourChoice { automatic, always, never };

// The version of the JSON record's shape (docs/diagnostics.md); it grows
// when a field changes meaning or goes, not when one is added.
inline constexpr int kJsonRecordVersion = 1;

// One diagnostic as the machine formats carry it.
struct MachineDiagnostic {
  std::string_view path;  // empty: the message belongs to no file
  int line = 0;           // 0: no position in the file
  int column = 0;
  std::string_view severity;  // "note", "warning" or "error"
  int code = 0;               // the four-digit code of the default layout, 0 for hints
  std::string_view message;
  std::string_view switchName;  // the `#warning` name that switches it off, if any
};

// Reads a format name ("gcc", "json" or "text"); false for any other word.
bool parseDiagnosticsFormat(std::string_view name, DiagnosticsFormat& format);
// Reads a --diagnostics-color word ("auto", "always" or "never").
bool parseColourChoice(std::string_view name, ColourChoice& choice);
// The line of one diagnostic, with its line end; in colours, the place is
// bold and the severity word red, magenta or cyan.
std::string gccDiagnostic(const MachineDiagnostic& d, bool colours = false);
// The JSON record of one diagnostic, with the notes that belong to it as
// its children, on one line with its line end.
std::string jsonDiagnostic(const MachineDiagnostic& d, const MachineDiagnostic* child = nullptr);
// `text` as the body of a JSON string: quotes, backslashes and control
// bytes escaped, bytes from 0x80 up read in the editor's code page
// (Windows-1252) and written as \u escapes, so any byte gives valid JSON.
std::string jsonEscape(std::string_view text);

}  // namespace orc
