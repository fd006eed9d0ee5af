#include "output/map_file.h"

#include <array>

#include "compiler.h"

namespace orc {
namespace {

// Each kind's 9-character label and whether the summary lists it; the
// CmdMap line is decided when the summary is written.
struct MapKind {
  std::string_view label;
  bool shown;
};
constexpr std::array<MapKind, kMapKindCount> kMapKinds{{
    {"Unknown: ", false},
    {"Label:   ", false},
    {"Proc:    ", true},
    {"Binary:  ", true},
    {"Publics: ", true},
    {"KeyDef:  ", true},
    {"CmdMap:  ", false},
    {"Menu:    ", true},
    {"Help:    ", true},
    {"Data:    ", true},
    {"Variable:", true},
}};
static_assert(kMapKindCount > kKindCmdMap && kMapKindCount > kMapKindVariable);
static_assert(kMapKinds[kKindProcedure].label == "Proc:    " && kMapKinds[kMapKindVariable].label == "Variable:");

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kNumberField = 8;
constexpr size_t kHeadingIndent = 47;
constexpr size_t kSummaryIndent = 25;
constexpr size_t kTotalIndent = 34;
constexpr size_t kGrandTotalIndent = 38;

// A number right-aligned in the map's 8-character field (a longer one is
// written whole).
std::string number(int64_t value) {
  std::string digits = std::to_string(value);
  if (digits.size() < kNumberField) digits.insert(0, kNumberField - digits.size(), ' ');
  return digits;
}

// The header: the source's name and the column heading.
std::string headerText(const Compiler& c) {
  std::string text = "Map file of: " + c.names.sourceName + "\r\n\r\n";
  text.append(kHeadingIndent, ' ');
  return text + "Code   Stack" + std::string(kLineEnd);
}

// The summary: every listed kind's total in index order, then their sum.
std::string summaryText(const Compiler& c, const std::array<uint16_t, kMapKindCount>& totals) {
  std::string text(kLineEnd);
  text.append(kSummaryIndent, ' ');
  text += "*** Summary ***\r\n\r\n";
  int64_t sum = 0;
  for (size_t kind = 0; kind < kMapKindCount; ++kind) {
    bool shown = kind == kKindCmdMap ? c.options.siMode : kMapKinds[kind].shown;
    if (!shown) continue;
    text += std::string(kMapKinds[kind].label) + std::string(kTotalIndent, ' ') + number(totals[kind]) +
            std::string(kLineEnd);
    sum += totals[kind];
  }
  return text + std::string(kLineEnd) + "Total" + std::string(kGrandTotalIndent, ' ') + number(sum) + std::string(kLineEnd);
}

void addTo(uint16_t& total, size_t value) { total = static_cast<uint16_t>(total + value); }

}  // namespace

std::string mapLineText(uint32_t kind, bool isPublic, std::string_view name, int32_t codeSize, int32_t stackSize) {
  std::string text(kMapKinds[kind < kMapKindCount ? kind : 0].label);
  text += isPublic ? '*' : ' ';
  if (name.size() >= kMapNameCut) {
    text += "...";
    text += name.substr(name.size() - kMapNameTail);
  } else {
    text += name;
    if (name.size() < kMapNameField) text.append(kMapNameField - name.size(), ' ');
  }
  return text + number(codeSize) + number(stackSize) + std::string(kLineEnd);
}

void writeMapFile(Compiler& c) {
  if (!c.options.makeMap || c.files.mapSlot < 0) return;
  std::array<uint16_t, kMapKindCount> totals = c.mapLines.totals;
  std::string text = headerText(c);
  for (const MapLine& line : c.mapLines.lines)
    text += mapLineText(line.kind, line.isPublic, line.name, line.codeSize, line.stackSize);
  // The key tables, built after the source: the source's own ("unnamed"),
  // then one per keydef. Key-assignment bodies count as code of procedures.
  for (const KeyTableRecord& table : c.keys.tables) {
    text += mapLineText(kKindKeyDef, false, table.name, static_cast<int32_t>(table.bytes), 0);
    addTo(totals[kKindKeyDef], table.bytes);
  }
  addTo(totals[kKindProcedure], static_cast<uint32_t>(c.keys.keyBodyBytes));
  addTo(totals[kKindMenu], static_cast<uint32_t>(c.menus.keyNameBytes));  // key names finishMenus appended
  text += summaryText(c, totals);
  writeMapText(c, text);
}

}  // namespace orc
