#include "output/binding_files.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "compiler.h"
#include "io/work_files.h"
#include "output/compiled_file.h"
#include "output/debug_info.h"

namespace orc {
namespace {

constexpr std::string_view kFirstCodeMember = "BuiltInMacroBase";
constexpr std::string_view kFirstKeyMember = "KeyDefBase";

// The words a C compiler keeps for itself, in any of the language's
// editions and the common extension `asm`: none of them can name a member
// of the structure (nor can the names reserved to the compiler, below).
constexpr std::string_view kCKeywords[] = {
    "alignas", "alignof", "asm", "auto", "bool", "break", "case", "char", "const", "constexpr", "continue", "default", "do",
    "double", "else", "enum", "extern", "false", "float", "for", "goto", "if", "inline", "int", "long",
    "nullptr", "register", "restrict", "return", "short", "signed", "sizeof", "static", "static_assert",
    "struct", "switch", "thread_local", "true", "typedef", "typeof", "typeof_unqual", "union", "unsigned",
    "void", "volatile", "while"};

// The key tables as the compiled macro file holds them: none when it
// records the section as empty.
std::span<const uint8_t> keyTableBytes(const Compiler& c) {
  return {c.keys.section.data(), sectionSizes(c).keyTables};
}

// The key-table segments: the source's own table (with the table count),
// then each keydef's table at its offset.
std::vector<BindSegment> keySegments(const Compiler& c) {
  size_t size = keyTableBytes(c).size();
  std::vector<BindSegment> segments{{std::string(kFirstKeyMember), 0, size}};
  for (const Symbol* s = c.symbols.global.first; s != nullptr; s = s->next) {
    if (s->kind != kKindKeyDef || s->address < 0) continue;
    size_t at = std::min(static_cast<size_t>(s->address), size);
    segments.back().end = at;
    segments.push_back({std::string(s->name), at, size, s});
  }
  return segments;
}

// Why `name` cannot be a member of the structure in C, empty when it can.
std::string_view memberNameProblem(std::string_view name, const std::set<std::string_view>& taken) {
  auto letter = [](char ch) { return ch == '_' || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
  auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (name.empty() || !letter(name[0]) ||
      !std::all_of(name.begin(), name.end(), [&](char ch) { return letter(ch) || digit(ch); }))
    return "not a C identifier";
  if (name.size() > 1 && name[0] == '_' && (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z')))
    return "a name C reserves to its compiler";
  if (std::find(std::begin(kCKeywords), std::end(kCKeywords), name) != std::end(kCKeywords)) return "a C keyword";
  if (taken.count(name) != 0) return "a member of that name exists already";
  return {};
}

// Reports every member named by a symbol whose name C cannot take as it is
// (C tells letter cases apart, so only an equal spelling is a repeat);
// true when all can.
bool memberNamesHold(Compiler& c, const std::vector<BindSegment>& code, const std::vector<BindSegment>& keys) {
  std::set<std::string_view> taken{kFirstCodeMember, kFirstKeyMember};
  bool hold = true;
  for (const std::vector<BindSegment>* part : {&code, &keys}) {
    for (const BindSegment& segment : *part) {
      if (segment.symbol == nullptr) continue;
      std::string_view problem = memberNameProblem(segment.name, taken);
      taken.insert(segment.name);
      if (problem.empty()) continue;
      const Symbol& s = *segment.symbol;
      reportMessage(c, Msg::BindMemberName, s.declFile, s.declLine, s.declColumn, {s.name, std::string(problem)});
      hold = false;
    }
  }
  return hold;
}

struct BindFiles {
  int source = -1;  // the ".c" file's slot
  int header = -1;  // the ".h" file's slot
};

bool writeText(Compiler& c, int slot, std::string_view text) {
  return writeFile(c, slot, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// One run of members: each one's length completes the declaration that
// the ".h" file has begun, its bytes go between braces in the ".c" file.
bool writeSegments(Compiler& c, const BindFiles& f, std::span<const uint8_t> bytes,
                   const std::vector<BindSegment>& segments, bool codePart) {
  for (size_t i = 0; i < segments.size(); ++i) {
    const BindSegment& s = segments[i];
    bool endsCode = codePart && s.end == bytes.size();
    // The length as it is: the message format's numbers are 16-bit.
    std::string length = std::to_string(s.end - s.start);
    length += "];\r\n";
    if (!writeText(c, f.header, "[") || !writeText(c, f.header, length) ||
        !writeText(c, f.source, "{\r\n") ||
        !writeText(c, f.source, bindByteLines(bytes.subspan(s.start, s.end - s.start), endsCode)))
      return false;
    if (i + 1 == segments.size()) break;
    if (!writeText(c, f.source, "},\r\n") || !writeText(c, f.header, "    unsigned char " + segments[i + 1].name))
      return false;
  }
  return true;
}

// Both files, from the includes to the closing lines.
bool writeBoth(Compiler& c, const BindFiles& f, const std::vector<BindSegment>& code,
               const std::vector<BindSegment>& keys) {
  std::span<const uint8_t> codeBytes(c.code.bytes.data(), sectionSizes(c).code);
  return writeText(c, f.source, "#include \"../local.h\"\r\n") &&
         writeText(c, f.source, "#include \"bind.h\"\r\n\r\nBindStuff bind_stuff = {\r\n") &&
         writeText(c, f.header, "typedef struct {\r\n") &&
         writeText(c, f.header, "    unsigned char " + std::string(kFirstCodeMember)) &&
         writeSegments(c, f, codeBytes, code, true) && writeText(c, f.source, "},\r\n") &&
         writeText(c, f.header, "    unsigned char " + std::string(kFirstKeyMember)) &&
         writeSegments(c, f, keyTableBytes(c), keys, false) &&
         writeText(c, f.source, "},\r\n};\r\n") &&
         writeText(c, f.header, "} BindStuff;\r\n\r\nextern BindStuff bind_stuff;\r\n");
}

}  // namespace

std::string bindByteLines(std::span<const uint8_t> bytes, bool lastOfAll) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    text += i % kBindBytesPerLine == 0 ? "  0x" : ", 0x";
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
    bool lineFull = i % kBindBytesPerLine == kBindBytesPerLine - 1;
    bool last = i + 1 == bytes.size();
    if (lineFull && !(last && lastOfAll)) text += ", ";
    if (lineFull || last) text += "\r\n";
  }
  return text;
}

std::vector<BindSegment> codeSegments(Compiler& c) {
  size_t size = sectionSizes(c).code;
  std::vector<BindSegment> publics;
  for (const Symbol* s = c.symbols.global.first; s != nullptr; s = s->next) {
    if ((s->flags & kFlagPublic) == 0) continue;
    size_t at = static_cast<size_t>(std::clamp<int32_t>(s->address, 0, static_cast<int32_t>(size)));
    publics.push_back({std::string(s->name), at, size, s});
  }
  // In the order of the code, which the structure's bytes follow: a body
  // declared `forward` early comes where it is placed.
  std::stable_sort(publics.begin(), publics.end(),
                   [](const BindSegment& a, const BindSegment& b) { return a.start < b.start; });
  std::vector<BindSegment> segments{{std::string(kFirstCodeMember), 0, size}};
  for (BindSegment& segment : publics) {
    segments.back().end = segment.start;
    segments.push_back(std::move(segment));
  }
  return segments;
}

void writeBindingFiles(Compiler& c) {
  // A failed compile leaves no binding files, as it leaves no compiled
  // macro file (the run's finish removes older ones of those names).
  if (c.diag.errorCount != 0) return;
  std::vector<BindSegment> code = codeSegments(c);
  if (code.empty()) return;
  std::vector<BindSegment> keys = keySegments(c);
  if (!memberNamesHold(c, code, keys)) return;
  printLine(c, formatMessage("Writing output to file '%s'", {c.names.outputName}));
  BindFiles f{beginOutput(c, c.names.outputName, Msg::ErrorCreatingFile),
              beginOutput(c, c.names.headerName, Msg::ErrorCreatingFile)};
  if (f.source >= 0 && f.header >= 0 && writeBoth(c, f, code, keys) && commitOutput(c, f.source))
    commitOutput(c, f.header);
}

void writeBindDebugFile(Compiler& c) {
  if (c.diag.errorCount != 0) return;
  std::string name;
  completeFileName(c, name, c.names.sourceName, ".mac", true, NameUse::write);
  int slot = beginOutput(c, name, Msg::ErrorOpeningFile);
  if (slot < 0) return;
  c.files.compiledSlot = slot;
  if (writeDebugInformation(c)) commitOutput(c, slot);
}

}  // namespace orc
