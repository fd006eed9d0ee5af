#include "diag/machine_format.h"

#include <array>
#include <cstdint>

namespace orc {
namespace {

// Unicode code points of the bytes 0x80 to 0x9F in Windows-1252; the five
// bytes it leaves undefined keep their own value.
constexpr std::array<uint16_t, 32> kHighControlRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint16_t codePoint(uint8_t byte) { return byte >= 0x80 && byte < 0xA0 ? kHighControlRow[byte - 0x80] : byte; }

void appendUnicodeEscape(std::string& out, uint16_t point) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(point >> shift) & 0xF];
}

// A message text without the line ends some texts carry.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool parseDiagnosticsFormat(std::string_view name, DiagnosticsFormat& format) {
  if (name == "gcc") format = DiagnosticsFormat::gcc;
  else if (name == "json") format = DiagnosticsFormat::json;
  else if (name == "text") format = DiagnosticsFormat::text;
  else return false;
  return true;
}

std::string jsonEscape(std::string_view text) {
  std::string out;
  for (char ch : text) {
    uint8_t byte = static_cast<uint8_t>(ch);
    if (byte == '"') out += "\\\"";
    else if (byte == '\\') out += "\\\\";
    else if (byte == '\n') out += "\\n";
    else if (byte == '\t') out += "\\t";
    else if (byte == '\r') out += "\\r";
    else if (byte < 0x20 || byte >= 0x7F) appendUnicodeEscape(out, codePoint(byte));
    else out += ch;
  }
  return out;
}

namespace {

// The escape sequences of the colours: the place bold, each severity word
// bold in its colour, as terminal error lists show them.
constexpr std::string_view kBold = "\x1b[01m";
constexpr std::string_view kColourEnd = "\x1b[0m";

std::string_view severityColour(std::string_view severity) {
  if (severity == "error") return "\x1b[01;31m";
  if (severity == "warning") return "\x1b[01;35m";
  return "\x1b[01;36m";
}

}  // namespace

bool parseColourChoice(std::string_view name, ColourChoice& choice) {
  if (name == "auto") choice = ColourChoice::automatic;
  else if (name == "always") choice = ColourChoice::always;
  else if (name == "never") choice = ColourChoice::never;
  else return false;
  return true;
}

// path:line:column: severity: text [code]; the position parts that a
// message lacks are left out, and a message of no file names the program.
std::string gccDiagnostic(const MachineDiagnostic& d, bool colours) {
  std::string out;
  if (colours) out += kBold;
  out += d.path.empty() ? std::string_view("orc32") : d.path;
  if (!d.path.empty() && d.line > 0) {
    out += ':' + std::to_string(d.line);
    if (d.column > 0) out += ':' + std::to_string(d.column);
  }
  out += ':';
  if (colours) out += kColourEnd;
  out += ' ';
  if (colours) out += severityColour(d.severity);
  out += d.severity;
  out += ':';
  if (colours) out += kColourEnd;
  out += ' ';
  out += trimmed(d.message);
  if (d.code > 0) {
    std::string digits = std::to_string(d.code);
    out += " [" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits + "]";
  }
  out += '\n';
  return out;
}

namespace {

// The fields of one record, without its braces and children.
std::string jsonFields(const MachineDiagnostic& d) {
  std::string out = "\"version\":";
  out += std::to_string(kJsonRecordVersion);
  out += ",\"kind\":\"";
  out += d.severity;
  out += '"';
  out += ",\"file\":\"" + jsonEscape(d.path) + "\"";
  out += ",\"line\":" + std::to_string(d.line);
  out += ",\"column\":" + std::to_string(d.column);
  out += ",\"severity\":\"" + std::string(d.severity) + "\"";
  out += ",\"code\":" + std::to_string(d.code);
  out += ",\"message\":\"" + jsonEscape(trimmed(d.message)) + "\"";
  if (!d.switchName.empty()) out += ",\"switch\":\"" + jsonEscape(d.switchName) + "\"";
  return out;
}

}  // namespace

std::string jsonDiagnostic(const MachineDiagnostic& d, const MachineDiagnostic* child) {
  std::string out = "{";
  out += jsonFields(d);
  out += ",\"children\":[";
  if (child != nullptr) {
    out += '{';
    out += jsonFields(*child);
    out += ",\"children\":[]}";
  }
  out += "]}\n";
  return out;
}

}  // namespace orc
