#include "readers/dump.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/opcodes.h"
#include "format/config_image.h"
#include "format/key_table_layout.h"
#include "format/packer.h"
#include "format/publics_layout.h"
#include "lex/key_names.h"
#include "readers/code_walk.h"
#include "readers/macro_reader.h"
#include "readers/menu_dump.h"
#include "symbols/builtin_tables.h"
#include "symbols/identifiers.h"

namespace orc {
namespace {

constexpr size_t kValueColumn = 22;   // where the value of a "name  value" line starts
constexpr size_t kRawBytesShown = 6;  // instruction bytes shown in the listing
constexpr size_t kDataBytesPerLine = 8;
constexpr size_t kMnemonicWidth = 16;   // the longest mnemonic and a blank
constexpr size_t kSettingNameWidth = 34;
constexpr size_t kSectionNameWidth = 24;
constexpr size_t kHexDumpWidth = 16;

// Text helpers.

std::string hex4(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

std::string hexByte(uint8_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
  return text;
}

std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// "1 entry", "2 entries".
std::string counted(size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string rightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The bytes as a C-like string literal: printable characters as they are,
// everything else as \xNN.
std::string quoted(std::span<const uint8_t> bytes) {
  std::string text = "\"";
  for (uint8_t b : bytes) {
    if (b == '"' || b == '\\') {
      text += '\\';
      text += static_cast<char>(b);
    } else if (b >= 0x20 && b < 0x7F) {
      text += static_cast<char>(b);
    } else {
      text += "\\x" + hexByte(b);
    }
  }
  return text + "\"";
}

std::string quoted(std::string_view text) {
  return quoted(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// An entry address or code position field: -1 is "none".
std::string addressText(int32_t value) {
  if (value == -1) return "none";
  if (value >= 0 && value <= 0xFFFF) return hex4(static_cast<uint32_t>(value));
  return "invalid (" + std::to_string(value) + ")";
}

std::string dosStamp(uint16_t date, uint16_t time) {
  if (date == 0 && time == 0) return "never";
  char text[48];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980u + (date >> 9), (date >> 5) & 15u,
                date & 31u, time >> 11, (time >> 5) & 63u, (time & 31u) * 2);
  return text;
}

std::string kindText(uint8_t kind) {
  switch (kind) {
    case kFileKindMacro: return "0 compiled macro";
    case kFileKindMacroWithConfig: return "1 compiled macro with configuration area";
    case kFileKindDebugInfo: return "4 debugger information";
    case kFileKindBurnedIn: return "5 interface part";
    case kFileKindAltBurnedIn: return "254 interface part (alternative kind)";
    default: return std::to_string(kind) + " unknown";
  }
}

// The name of the built-in command with `code`, empty for a code no command has.
std::string_view builtinName(int32_t code) {
  if (code <= 0) return {};
  for (const BuiltinCommand& command : builtinCommands())
    if (command.code == code && command.name != nullptr) return command.name;
  return {};
}

// "Query Name" or "Set Name" for the code of a run-time configuration
// value, empty for any other code.
std::string runtimeValueText(int32_t code) {
  for (const ConfigVariable& variable : configVariables()) {
    bool setToo = (variable.access & kAccessRuntimeSet) != 0;
    if ((variable.access & (kAccessRuntimeSet | kAccessRuntimeQuery)) == 0) continue;
    if (setToo && code == variable.slot) return std::string("Set ") + variable.name;
    if (code == variable.slot + (setToo ? 1 : 0)) return std::string("Query ") + variable.name;
  }
  return {};
}

std::string builtinText(int32_t code) {
  std::string text = std::to_string(code);
  std::string name(builtinName(code));
  if (name.empty() && code >= kCodeCopiedResult) name = runtimeValueText(code);
  if (!name.empty()) text += " " + name;
  return text;
}

std::string keyText(uint16_t code) {
  std::string name;
  keyName(code, name);
  return "<" + name + ">";
}

// The dumper.

struct Dumper {
  std::span<const uint8_t> file;
  std::string out;
  std::string error;
  std::map<uint32_t, std::string> labels;  // code positions named by the header, publics and keys
  std::set<const uint8_t*> listedLevels;   // second key levels already listed
  size_t keyBytesLeft = 0;                 // bytes of the current key table no listed level has taken
  std::map<uint32_t, int32_t> blocks;      // help and data blocks the code passes to commands, by kind
  int32_t keyHelpText = -1;                // the packed text of the key-assignment help
  std::set<uint32_t> menus;                // menu records: where MENU, MENUARG and MainMenu point
  std::map<uint32_t, uint32_t> dataRanges; // start -> end of records among the code (menus, key names)

  bool fail(std::string text) {
    error = std::move(text);
    return false;
  }
  void line(size_t indent, std::string_view name, const std::string& value) {
    out += padded(std::string(indent, ' ') + std::string(name), kValueColumn - 1);
    out += ' ';
    out += value;
    out += '\n';
  }
  // Names code position `position`; a position with several names keeps them all.
  void label(int32_t position, const std::string& name) {
    if (position < 0 || position > 0xFFFF) return;
    auto [entry, added] = labels.emplace(static_cast<uint32_t>(position), name);
    if (!added && entry->second != name) entry->second += ", " + name;
  }
  std::span<const uint8_t> part(size_t at, size_t size) const { return file.subspan(at, size); }
};

// Header.

constexpr const char* kEntryNames[kEntryAddressCount] = {"Main", "WhenLoaded", "WhenPurged", "MainMenu"};
constexpr size_t kMainMenuEntry = 3;

void dumpHeaderFields(Dumper& d, const MacroLayout& layout) {
  std::span<const uint8_t> f = d.file;
  d.out += "header                " + std::to_string(layout.headSize) + " bytes\n";
  d.line(2, "signature", "FF FF " + quoted(f.subspan(2, 5)));
  d.line(2, "version", std::to_string(fieldU16(f, kVersionOffset)));
  d.line(2, "kind", kindText(f[kKindOffset]));
  for (size_t i = 0; i < kEntryAddressCount; ++i) {
    int32_t address = fieldI32(f, kEntryAddressOffset + 4 * i);
    d.line(2, kEntryNames[i], addressText(address));
    d.label(address, kEntryNames[i]);
    if (i == kMainMenuEntry && address >= 0 && address <= 0xFFFF) d.menus.insert(static_cast<uint32_t>(address));
  }
  auto sizeAndOffset = [&](size_t sizeAt, size_t offsetAt) {
    return "size " + std::to_string(fieldU16(f, sizeAt)) + "  offset " +
           std::to_string(static_cast<uint32_t>(fieldI32(f, offsetAt)));
  };
  d.line(2, "key tables", sizeAndOffset(kKeyTablesSizeOffset, kKeyTablesOffsetOffset));
  d.line(2, "publics", sizeAndOffset(kPublicsSizeOffset, kPublicsOffsetOffset));
  d.line(2, "code", sizeAndOffset(kCodeSizeOffset, kCodeOffsetOffset));
  d.line(2, "text", "size " + std::to_string(fieldU16(f, kTextSizeOffset)) + "  first line " +
                        std::to_string(static_cast<uint32_t>(fieldI32(f, kFirstTextLineSizeOffset))));
}

// The fields between the header and the settings: the two extra positions
// and what burn-in records.
void dumpAreaFields(Dumper& d) {
  std::span<const uint8_t> f = d.file;
  d.line(2, "key-assignment help", addressText(fieldI32(f, kKeyHelpPositionOffset)));
  d.keyHelpText = fieldI32(f, kKeyHelpPositionOffset);
  int32_t promptKeys = fieldI32(f, kPromptKeysOffset);
  d.line(2, "prompt keys table", promptKeys == -1 ? "none" : "offset " + std::to_string(promptKeys));
  d.line(2, "base size", std::to_string(fieldI32(f, kBaseSizeOffset)));
  d.line(2, "settings burned", dosStamp(fieldU16(f, kSettingsDateOffset), fieldU16(f, kSettingsTimeOffset)));
  d.line(2, "interface burned", dosStamp(fieldU16(f, kInterfaceDateOffset), fieldU16(f, kInterfaceTimeOffset)));
  d.line(2, "interface size", std::to_string(fieldI32(f, kInterfaceSizeOffset)));
  std::span<const uint8_t> name = f.subspan(kSourceNameOffset, kSourceNameSize);
  size_t length = static_cast<size_t>(std::find(name.begin(), name.end(), 0) - name.begin());
  d.line(2, "interface source", quoted(name.first(length)));
}

void settingLine(Dumper& d, const std::string& name, const std::string& value) {
  d.out += padded("    " + name, kSettingNameWidth) + " " + value + "\n";
}

// One line for a string record that is not as in the default image.
void dumpStringSettingChange(Dumper& d, std::span<const uint8_t, kSettingsSize> settings, size_t index) {
  const StringSetting& s = kStringSettings[index];
  std::string_view text = stringSetting(settings, index);
  std::string_view original = stringSetting(kDefaultSettings, index);
  uint16_t capacity = stringSettingCapacity(settings, index);
  if (text == original && capacity == s.capacity) return;
  std::string value = quoted(text) + " (default " + quoted(original) + ")";
  if (capacity != s.capacity) value += "  capacity " + std::to_string(capacity);
  settingLine(d, "string " + std::to_string(index) + " " + std::string(s.name), value);
}

// The settings that a configuration section changed, one line each.
void dumpSettings(Dumper& d) {
  std::span<const uint8_t, kConfigAreaSize> area = d.file.first<kConfigAreaSize>();
  size_t before = d.out.size();
  if (fieldU16(area, kSettingsOffset) != 0)
    settingLine(d, "settings start", std::to_string(fieldU16(area, kSettingsOffset)) + " (default 0)");
  std::span<const uint8_t, kSettingsSize> settings = settingsPart(area);
  for (size_t i = 0; i < kStringSettingCount; ++i) dumpStringSettingChange(d, settings, i);
  for (size_t word = 0; word < kIntSettingCount; ++word) {
    uint16_t value = intSetting(settings, word);
    if (value == kIntSettings[word].defaultValue) continue;
    std::string_view name = kIntSettings[word].name;
    settingLine(d, "word " + std::to_string(word) + " " + std::string(name.empty() ? "(no variable)" : name),
                std::to_string(value) + " (default " + std::to_string(kIntSettings[word].defaultValue) + ")");
  }
  std::string changes = d.out.substr(before);
  d.out.resize(before);
  d.line(2, "settings", changes.empty() ? "all at their defaults" : "differing from the defaults:");
  d.out += changes;
}

// Layout.

// Reads the sizes and finds every part of the file.
bool locateSections(Dumper& d, MacroLayout& layout) {
  std::string error = locateMacroSections(d.file, layout);
  return error.empty() || d.fail(std::move(error));
}

void sectionLine(Dumper& d, std::string_view name, size_t offset, size_t size) {
  d.out += padded("  " + std::string(name), kSectionNameWidth) + rightAligned(std::to_string(offset), 7) +
           rightAligned(std::to_string(size), 8) + "\n";
}

void dumpSectionTable(Dumper& d, const MacroLayout& layout) {
  d.out += "\n" + padded("sections", kSectionNameWidth) + " offset    size\n";
  size_t at = 0;
  auto section = [&](std::string_view name, size_t size) {
    if (size != 0) sectionLine(d, name, at, size);
    at += size;
  };
  section(layout.headSize == kConfigAreaSize ? "configuration area" : "header", layout.headSize);
  if (layout.textCounted) {
    section("first text line", layout.firstLineSize);
    section("packed text", layout.textSize - layout.firstLineSize);
  } else {
    section("text (not counted)", layout.textSize);
  }
  section("key tables", layout.keyTablesSize);
  section("publics", layout.publicsSize);
  section("code", layout.codeSize);
  section("debugger information", d.file.size() - layout.dataEnd);
  d.out += padded("  end of file", kSectionNameWidth) + rightAligned(std::to_string(d.file.size()), 7) + "\n";
}

// Text.

// The lines of the packed text at the start of `bytes`, one quoted line
// each; false (and nothing listed) when it does not hold together.
bool unpackedLines(Dumper& d, std::span<const uint8_t> bytes, size_t indent, size_t* used = nullptr) {
  std::vector<std::string> lines;
  size_t size = 0;
  if (!unpackLines(bytes, lines, size)) return false;
  for (size_t i = 0; i < lines.size(); ++i)
    d.line(indent, "line " + std::to_string(i + 1), quoted(lines[i]));
  if (used != nullptr) *used = size;
  return true;
}

void hexDump(Dumper& d, std::span<const uint8_t> bytes) {
  for (size_t row = 0; row < bytes.size(); row += kHexDumpWidth) {
    std::span<const uint8_t> chunk = bytes.subspan(row, std::min(kHexDumpWidth, bytes.size() - row));
    std::string hex;
    std::string ascii;
    for (uint8_t b : chunk) {
      hex += hexByte(b) + " ";
      ascii += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
    }
    d.out += "  " + rightAligned(std::to_string(row), 6) + "  " + padded(hex, 3 * kHexDumpWidth) + ascii + "\n";
  }
}

void dumpText(Dumper& d, const MacroLayout& layout) {
  if (layout.textSize == 0) return;
  d.out += "\n";
  if (!layout.textCounted) {
    d.out += "text (not counted)    " + std::to_string(layout.textSize) + " bytes\n";
    hexDump(d, d.part(layout.headSize, layout.textSize));
    return;
  }
  if (layout.firstLineSize != 0) d.line(0, "first text line", quoted(d.part(layout.headSize, layout.firstLineSize)));
  size_t packed = layout.textSize - layout.firstLineSize;
  if (packed == 0) return;
  d.out += "packed text           " + std::to_string(packed) + " bytes\n";
  std::span<const uint8_t> bytes = d.part(layout.headSize + layout.firstLineSize, packed);
  if (!unpackedLines(d, bytes, 2)) hexDump(d, bytes);
}

// Key tables.

// `keys` names the key or two-key sequence bound to `value`.
std::string bindingText(Dumper& d, int32_t value, const std::string& keys) {
  if (value >= 0 && value < kCodeBindingBase) return "built-in " + builtinText(value);
  if (value >= kCodeBindingBase && value <= 0xFFFF + kCodeBindingBase) {
    d.label(value - kCodeBindingBase, "key " + keys);
    return "code " + hex4(static_cast<uint32_t>(value - kCodeBindingBase));
  }
  return "value " + std::to_string(value);
}

// One level of a key table at `at` (from the start of the table's first
// level): name, count, keys, values. A first-level entry may point at a
// second level, which is listed beneath it; `prefix` is the key that points
// at a second level (empty for a first level).
bool dumpKeyLevel(Dumper& d, std::span<const uint8_t> table, size_t at, const std::string& prefix, size_t indent) {
  bool second = !prefix.empty();
  if (at >= table.size()) return d.fail("a key level starts past the end of its table");
  // The length byte counts the characters the editor shows; the name ends at its zero byte.
  auto nameEnd = std::find(table.begin() + static_cast<std::ptrdiff_t>(at) + 1, table.end(), 0);
  if (nameEnd == table.end()) return d.fail("a key level's name has no end");
  std::span<const uint8_t> name = table.subspan(at + 1, static_cast<size_t>(nameEnd - table.begin()) - at - 1);
  size_t nameBytes = name.size() + 1;
  if (table.size() - at < 1 + nameBytes + 2) return d.fail("a key level's head runs past the end of its table");
  size_t count = fieldU16(table, at + 1 + nameBytes);
  size_t keysAt = at + 3 + nameBytes;
  if ((table.size() - keysAt) / kKeyEntrySize < count)
    return d.fail("a key level's entries run past the end of its table");
  size_t levelBytes = 3 + nameBytes + kKeyEntrySize * count;
  if (levelBytes > d.keyBytesLeft) return d.fail("a key level overlaps another");
  d.keyBytesLeft -= levelBytes;
  if (second) d.out += std::string(indent, ' ') + "level " + quoted(name) + " length " + std::to_string(table[at]) + "\n";
  for (size_t i = 0; i < count; ++i) {
    uint16_t key = fieldU16(table, keysAt + 2 * i);
    int32_t value = fieldI32(table, keysAt + 2 * count + 4 * i);
    std::string head = padded(std::string(indent, ' ') + keyText(key), kValueColumn - 1) + " " + hex4(key) + "  ";
    if ((static_cast<uint32_t>(value) & kSecondLevelFlag) == 0) {
      d.out += head + bindingText(d, value, prefix + keyText(key)) + "\n";
      continue;
    }
    if (second) return d.fail("a second-level key table points at a further level");
    size_t secondAt = static_cast<uint32_t>(value) & ~kSecondLevelFlag;
    d.out += head + "second level at " + std::to_string(secondAt);
    if (secondAt < table.size() && !d.listedLevels.insert(table.data() + secondAt).second) {
      d.out += ", listed above\n";  // a level shared by several prefixes is listed once
      continue;
    }
    d.out += "\n";
    if (!dumpKeyLevel(d, table, secondAt, keyText(key), indent + 2)) return false;
  }
  return true;
}

bool dumpKeyTables(Dumper& d, std::span<const uint8_t> section) {
  if (section.empty()) return true;
  if (section.size() < 2) return d.fail("the key-table section has no table count");
  size_t count = fieldU16(section, 0);
  d.out += "\nkey tables            " + counted(section.size(), "byte", "bytes") + ", " +
           counted(count, "table", "tables") + "\n";
  size_t at = 2;
  for (size_t i = 1; i <= count; ++i) {
    if (section.size() - at < kKeyTableHeadSize) return d.fail("key table " + std::to_string(i) + " runs past the section");
    uint16_t sizeField = fieldU16(section, at);
    size_t size = sizeField & kKeyTableSizeMask;
    if (size < kKeyTableHeadSize || size > section.size() - at)
      return d.fail("key table " + std::to_string(i) + " has the impossible size " + std::to_string(size));
    d.line(2, "table " + std::to_string(i), std::string((sizeField & kKeydefTableFlag) ? "keydef" : "source keys") + ", " +
                                                std::to_string(size) + " bytes at offset " + std::to_string(at));
    d.keyBytesLeft = size - kKeyTableHeadSize;
    std::span<const uint8_t> table = section.subspan(at + kKeyTableHeadSize, size - kKeyTableHeadSize);
    if (!dumpKeyLevel(d, table, 0, "", 4)) return false;
    at += size;
  }
  if (at != section.size())
    return d.fail(std::to_string(section.size() - at) + " bytes after the last key table");
  return true;
}

// Publics.

std::string protectionText(uint8_t protection) {
  switch (protection) {
    case kProtectionNone: return "-";
    case kProtectionMain: return "main";
    case kProtectionProtected: return "protected";
    default: return "protection " + std::to_string(protection);
  }
}

// One entry at `at`; `size` becomes the entry's size.
bool dumpPublicEntry(Dumper& d, std::span<const uint8_t> table, size_t at, size_t& size) {
  if (table.size() - at < kPublicEntryFixedSize) return d.fail("a public entry runs past the table");
  size_t rest = fieldU16(table, at);
  size_t nameLength = table[at + 13];
  if (rest != kPublicEntryFixedSize - 2 + nameLength)
    return d.fail("a public entry's length " + std::to_string(rest) + " does not match its name");
  if (table.size() - at < 2 + rest) return d.fail("a public entry's name runs past the table");
  std::span<const uint8_t> reserved = table.subspan(at + 5, kPublicEntryReservedSize);
  if (std::any_of(reserved.begin(), reserved.end(), [](uint8_t b) { return b != 0; }))
    return d.fail("a public entry's reserved bytes are not zero");
  uint16_t address = fieldU16(table, at + 2);
  std::span<const uint8_t> name = table.subspan(at + 14, nameLength);
  d.out += "  " + hex4(address) + "  " + padded(protectionText(table[at + 4]), 10) + " " +
           std::string(name.begin(), name.end()) + "\n";
  if (table[at + 4] != kProtectionMain) d.label(address, std::string(name.begin(), name.end()));  // Main's own
  size = 2 + rest;
  return true;
}

bool dumpPublics(Dumper& d, std::span<const uint8_t> table) {
  if (table.empty()) return true;
  if (table.size() < kPublicsHeadSize) return d.fail("the publics table has no head");
  size_t total = fieldU16(table, 0);
  size_t count = fieldU16(table, 2);
  if (total != table.size())
    return d.fail("the publics table says " + std::to_string(total) + " bytes, its section has " +
                  std::to_string(table.size()));
  d.out += "\npublics               " + counted(total, "byte", "bytes") + ", " +
           counted(count, "entry", "entries") + "\n";
  size_t at = kPublicsHeadSize;
  for (size_t i = 0; i < count; ++i) {
    size_t size = 0;
    if (!dumpPublicEntry(d, table, at, size)) return false;
    at += size;
  }
  if (at != table.size()) return d.fail(std::to_string(table.size() - at) + " bytes after the last public entry");
  return true;
}

// Help and data blocks.

// An address loaded for the next command call, which may take it as a help
// or data block.
struct PendingAddress {
  int32_t address = -1;
  int instructionsSince = 0;
};
constexpr int kArgumentWindow = 6;  // instructions between an address and its call

// The kind (kKindHelp, kKindData) of block command `code` takes, or 0.
int32_t blockKindTaken(int32_t code) {
  for (const BuiltinCommand& command : builtinCommands()) {
    if (command.code != code || command.args == nullptr) continue;
    for (const ArgDesc& arg : command.args->view()) {
      if ((arg.type & ~0x400) == 0x7000) return kKindHelp;
      if ((arg.type & ~0x400) == 0x6000) return kKindData;
    }
  }
  return 0;
}

// Notes an address that a command call takes as a help or data block.
void noteBlockArgument(Dumper& d, const Instruction& ins, PendingAddress& pending) {
  if (ins.opcode == LDLITINT) {
    pending = {ins.operand, 0};
    return;
  }
  if (pending.address < 0) return;
  if (ins.builtin >= 0) {
    int32_t kind = blockKindTaken(ins.builtin);
    if (kind != 0) d.blocks.emplace(static_cast<uint32_t>(pending.address), kind);
    pending = {};
  } else if (++pending.instructionsSince > kArgumentWindow) {
    pending = {};
  }
}

// A help block: the head (marker, flags A, flags B, height, width, history,
// x, y), the title, then the packed text when the block has lines.
void dumpHelpBlock(Dumper& d, std::span<const uint8_t> code, size_t at) {
  constexpr size_t kHead = 10;
  if (at + kHead + 1 > code.size()) {
    d.out += "  (cut short)\n";
    return;
  }
  std::span<const uint8_t> head = code.subspan(at, kHead);
  d.line(2, "head", "marker " + std::to_string(head[0]) + "  flags A " + hexByte(head[1]) + "  flags B " +
                        hexByte(head[2]) + "  height " + std::to_string(head[3]) + "  width " +
                        std::to_string(head[4]) + "  history " + std::to_string(head[5]));
  d.line(2, "position", "x " + std::to_string(static_cast<int16_t>(fieldU16(head, 6))) + "  y " +
                            std::to_string(static_cast<int16_t>(fieldU16(head, 8))));
  size_t titleLength = code[at + kHead];
  size_t textAt = at + kHead + 1 + titleLength;
  if (textAt > code.size()) {
    d.out += "  (title cut short)\n";
    return;
  }
  d.line(2, "title", quoted(code.subspan(at + kHead + 1, titleLength)));
  if (!unpackedLines(d, code.subspan(textAt), 2)) d.line(2, "lines", "none");
}

void dumpBlocks(Dumper& d, std::span<const uint8_t> code) {
  if (d.keyHelpText >= 0 && static_cast<size_t>(d.keyHelpText) < code.size()) {
    d.out += "\nkey-assignment help   text at " + hex4(static_cast<uint32_t>(d.keyHelpText)) + "\n";
    if (!unpackedLines(d, code.subspan(static_cast<size_t>(d.keyHelpText)), 2)) d.line(2, "lines", "none");
  }
  for (const auto& [at, kind] : d.blocks) {
    if (at >= code.size()) continue;
    d.out += std::string(kind == kKindHelp ? "\nhelp block" : "\ndata block") + "            at " + hex4(at) + "\n";
    if (kind == kKindHelp) dumpHelpBlock(d, code, at);
    else if (!unpackedLines(d, code.subspan(at), 2)) d.out += "  (no packed text)\n";
  }
}

// Code.

bool carriesCodeAddress(uint8_t op) { return op == CALL || op == CALLDLL || op == MENU || op == MENUARG; }

bool carriesGlobalOffset(uint8_t op) {
  return op == LDGLOBAL || op == LDGLOBALB || op == LDGLOBALADDR || op == STGLOBAL || op == STGLOBALB;
}

std::string settingText(const Instruction& ins) {
  std::string text = std::to_string(ins.operand);
  size_t index = static_cast<size_t>(ins.operand);
  bool isString = ins.opcode == QUERYSTR || ins.opcode == SETSTR;
  std::string_view name;
  if (isString && index < kStringSettingCount) name = kStringSettings[index].name;
  if (!isString && index < kIntSettingCount) name = kIntSettings[index].name;
  return name.empty() ? text : text + " " + std::string(name);
}

std::string jumpText(const Instruction& ins, size_t codeSize) {
  std::string text = (ins.operand >= 0 ? "+" : "") + std::to_string(ins.operand) + " -> ";
  if (ins.target < 0 || static_cast<size_t>(ins.target) > codeSize) return text + "outside the code";
  return text + hex4(static_cast<uint32_t>(ins.target));
}

std::string operandText(const Dumper& d, const Instruction& ins, std::span<const uint8_t> code) {
  switch (ins.info->layout) {
    case OperandLayout::none: return ins.builtin >= 0 ? builtinText(ins.builtin) : "";
    case OperandLayout::page: return builtinText(ins.builtin);
    case OperandLayout::rel8:
    case OperandLayout::rel16: return jumpText(ins, code.size());
    case OperandLayout::text: return quoted(code.subspan(ins.textStart, static_cast<size_t>(ins.operand)));
    case OperandLayout::i16u8: return std::to_string(ins.operand) + ", " + std::to_string(ins.operand2);
    default: break;
  }
  if (ins.opcode >= QUERYINT && ins.opcode <= TOGGLE) return settingText(ins);
  if (carriesGlobalOffset(ins.opcode)) return hex4(static_cast<uint32_t>(ins.operand));
  if (!carriesCodeAddress(ins.opcode)) return std::to_string(ins.operand);
  auto named = d.labels.find(static_cast<uint32_t>(ins.operand));
  return hex4(static_cast<uint32_t>(ins.operand)) + (named != d.labels.end() ? " " + named->second : "");
}

std::string rawBytes(std::span<const uint8_t> bytes) {
  std::string text;
  size_t shown = bytes.size() <= kRawBytesShown ? bytes.size() : kRawBytesShown - 1;
  for (size_t i = 0; i < shown; ++i) text += (i ? " " : "") + hexByte(bytes[i]);
  if (shown < bytes.size()) text += " ..";
  return text;
}

void codeLine(Dumper& d, size_t at, std::span<const uint8_t> bytes, std::string_view mnemonic,
              const std::string& operands) {
  std::string text = "  " + hex4(static_cast<uint32_t>(at)).substr(2) + "  " + padded(rawBytes(bytes), 19) +
                     padded(std::string(mnemonic), kMnemonicWidth) + operands;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  d.out += text + "\n";
}

// Bytes at `at` that are no instruction (data among the code): up to a line
// of them, never past `end` or the next named position.
size_t dataLine(Dumper& d, std::span<const uint8_t> code, size_t at, size_t end) {
  auto next = d.labels.upper_bound(static_cast<uint32_t>(at));
  size_t limit = next == d.labels.end() ? end : std::min<size_t>(end, next->first);
  size_t count = std::min(kDataBytesPerLine, limit - at);
  std::string values;
  for (size_t i = 0; i < count; ++i) values += (i ? " 0x" : "0x") + hexByte(code[at + i]);
  codeLine(d, at, code.subspan(at, count), "db", values);
  return count;
}

// The data bytes from `at` to `end`; a run of rows that repeat the row
// above them is told as one line.
void dataRows(Dumper& d, std::span<const uint8_t> code, size_t at, size_t end) {
  auto bytesAt = [&](size_t position) { return code.begin() + static_cast<std::ptrdiff_t>(position); };
  while (at < end) {
    size_t count = dataLine(d, code, at, end);
    size_t next = at + count;
    size_t same = 0;
    while (count == kDataBytesPerLine && next + count <= end && std::equal(bytesAt(at), bytesAt(at + count), bytesAt(next))) {
      next += count;
      ++same;
    }
    if (same > 1) {
      d.out += "  ....  " + std::to_string(same) + " more rows of the same bytes\n";
      at = next;
    } else {
      at += count;
    }
  }
}

// Walks the code from every named position that is no record (the header's
// entries, publics, keys, menu bodies, the debugger's procedures) and names
// each body the walks find that has no name yet.
void walkNamedBodies(Dumper& d, CodeWalk& walk) {
  walk.records = d.dataRanges;
  for (uint32_t menu : d.menus) walk.records.emplace(menu, menu + 1);  // not listed yet: its first byte at least
  std::vector<uint32_t> entries;
  for (const auto& [position, name] : d.labels)
    if (!d.dataRanges.count(position) && !d.menus.count(position)) entries.push_back(position);
  for (uint32_t entry : entries) followBody(walk, entry);
  for (uint32_t body : walk.bodies)
    if (!d.labels.count(body)) d.label(static_cast<int32_t>(body), "proc_" + hex4(body).substr(2));
  d.menus.insert(walk.menus.begin(), walk.menus.end());
  // An address a command takes as a menu is one only where a menu record is.
  for (uint32_t at : walk.menuArguments)
    if (!d.menus.count(at) && listMenuRecord(walk.code, at, builtinText).error.empty()) d.menus.insert(at);
}

// The menu records not listed yet: their bodies are named, the records and
// their key names are data. True when a new record was found.
bool listNewMenus(Dumper& d, std::span<const uint8_t> code, std::string& listing) {
  bool found = false;
  for (uint32_t at : std::vector<uint32_t>(d.menus.begin(), d.menus.end())) {
    if (d.dataRanges.count(at)) continue;
    MenuListing menu = listMenuRecord(code, at, builtinText);
    if (!menu.error.empty()) return d.fail(menu.error);
    found = true;
    listing += menu.text;
    d.label(static_cast<int32_t>(at), "menu " + menu.name);
    d.dataRanges[at] = static_cast<uint32_t>(menu.end);
    for (const auto& [position, name] : menu.bodies) d.label(static_cast<int32_t>(position), name);
    for (uint32_t name : menu.keyNames) {
      uint32_t end = name;
      while (end < code.size() && code[end] != 0) ++end;
      d.label(static_cast<int32_t>(name), "key name");
      d.dataRanges[name] = std::min<uint32_t>(end + 1, static_cast<uint32_t>(code.size()));
    }
  }
  return found;
}

// Menus are found where code or the header points at them; their bodies
// may call further procedures and menus.
void dumpMenus(Dumper& d, CodeWalk& walk) {
  std::string listing;
  do {
    walkNamedBodies(d, walk);
  } while (listNewMenus(d, walk.code, listing));
  if (!listing.empty()) d.out += "\nmenus\n" + listing;
}

// Where the bytes from `at` that no walk reached end: at the next
// instruction, name or record.
size_t dataEnd(const Dumper& d, const CodeWalk& walk, size_t at) {
  size_t end = at + 1;
  while (end < walk.code.size() && walk.marks[end] != kWalkStart) ++end;
  auto label = d.labels.upper_bound(static_cast<uint32_t>(at));
  if (label != d.labels.end()) end = std::min<size_t>(end, label->first);
  auto record = d.dataRanges.upper_bound(static_cast<uint32_t>(at));
  if (record != d.dataRanges.end()) end = std::min<size_t>(end, record->first);
  return end;
}

void dumpCode(Dumper& d, std::span<const uint8_t> code) {
  if (code.empty()) return;
  CodeWalk walk(code);
  dumpMenus(d, walk);
  if (!d.error.empty()) return;
  for (uint32_t body : adoptUnreferencedBodies(walk))
    if (!d.labels.count(body)) d.label(static_cast<int32_t>(body), "proc_" + hex4(body).substr(2));
  std::set<uint32_t> entries;
  for (const auto& [position, name] : d.labels) entries.insert(position);
  fillBodyGaps(walk, entries);
  d.out += "\ncode                  " + std::to_string(code.size()) + " bytes\n";
  size_t at = 0;
  PendingAddress pending;
  while (at < code.size()) {
    auto named = d.labels.find(static_cast<uint32_t>(at));
    if (named != d.labels.end()) d.out += named->second + ":\n";
    auto data = d.dataRanges.find(static_cast<uint32_t>(at));
    if (data != d.dataRanges.end() && data->second > at) {
      dataRows(d, code, at, data->second);
      at = data->second;
      continue;
    }
    Instruction ins;
    bool reached = instructionStartsAt(walk, at) && decodeInstruction(code, at, ins) == DecodeStatus::ok;
    auto next = d.labels.upper_bound(static_cast<uint32_t>(at));
    if (!reached || (next != d.labels.end() && next->first < at + static_cast<size_t>(ins.length))) {
      size_t end = dataEnd(d, walk, at);
      dataRows(d, code, at, end);
      at = end;
      continue;
    }
    codeLine(d, at, code.subspan(at, static_cast<size_t>(ins.length)), ins.info->mnemonic, operandText(d, ins, code));
    noteBlockArgument(d, ins, pending);
    at += static_cast<size_t>(ins.length);
  }
  dumpBlocks(d, code);
}

// Debugger information.

// One record cut into its fixed-width fields; the last field is the rest.
std::vector<std::string> debugFields(std::string_view record, std::initializer_list<size_t> widths) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t width : widths) {
    std::string_view field = record.substr(std::min(at, record.size()), width);
    size_t first = field.find_first_not_of(' ');
    fields.emplace_back(first == std::string_view::npos ? std::string_view() : field.substr(first));
    at += width;
  }
  fields.emplace_back(record.substr(std::min(at, record.size())));
  return fields;
}

// A field's hexadecimal value; -1 when it is no number (a field of '*'s).
int64_t debugValue(const std::string& field) {
  if (field.empty() || field.size() > 8) return -1;
  int64_t value = 0;
  for (char ch : field) {
    int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// A code offset as the listing writes it; a field that holds none as written.
std::string debugOffset(const std::string& field) {
  int64_t value = debugValue(field);
  return value >= 0 && value <= 0xFFFF ? hex4(static_cast<uint32_t>(value)) : field;
}

// A count or size in decimal; a field that holds none as written.
std::string debugDecimal(const std::string& field) {
  int64_t value = debugValue(field);
  return value < 0 ? field : std::to_string(value);
}

// A value type in the listing's hexadecimal.
std::string debugType(const std::string& field) {
  int64_t value = debugValue(field);
  if (value < 0) return field;
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
  return text;
}

// A variable's address: frame offsets are negative 32-bit numbers.
std::string debugAddress(const std::string& field) {
  int64_t value = debugValue(field);
  return value < 0 ? field : std::to_string(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

// The records by kind: the counts record tells how many of each follow.
void listDebugRecords(Dumper& d, const std::vector<std::string_view>& records) {
  std::vector<std::string> counts = debugFields(records[0], {4, 4, 4, 4, 4});
  int64_t n[5];
  for (size_t i = 0; i < 5; ++i) n[i] = debugValue(counts[i]);
  d.line(2, "counts", debugDecimal(counts[0]) + " procedures, " + debugDecimal(counts[1]) + " locals, " +
                          debugDecimal(counts[2]) + " globals, " + debugDecimal(counts[3]) + " lines, " +
                          debugDecimal(counts[4]) + " files  " + quoted(records[0]));
  size_t at = 1;
  // Each record's line ends with its text as written.
  auto take = [&](int64_t count, auto list) {
    for (int64_t i = 0; i < count && at < records.size(); ++i) {
      list(records[at]);
      d.out.pop_back();
      d.out += "  " + quoted(records[at++]) + "\n";
    }
  };
  take(n[4], [&](std::string_view r) {
    std::vector<std::string> f = debugFields(r, {4, 4, 4});
    int64_t date = debugValue(f[1]), time = debugValue(f[2]);
    std::string stamp = date < 0 || time < 0 ? f[1] + " " + f[2]
                                             : dosStamp(static_cast<uint16_t>(date), static_cast<uint16_t>(time));
    d.line(2, "file " + debugDecimal(f[0]), stamp + "  " + f[3]);
  });
  take(n[0], [&](std::string_view r) {
    std::vector<std::string> f = debugFields(r, {2, 4, 4, 4, 4, 4, 4, 4});
    d.line(2, "procedure " + debugDecimal(f[1]),
           padded(f[8], 16) + " " + debugOffset(f[2]) + "-" + debugOffset(f[3]) + "  variables " + debugDecimal(f[4]) +
               " from " + debugDecimal(f[5]) + "  result " + debugType(f[6]) + "  file " + debugDecimal(f[0]));
  });
  take(std::max<int64_t>(n[1], 0) + std::max<int64_t>(n[2], 0), [&](std::string_view r) {
    std::vector<std::string> f = debugFields(r, {2, 8, 4, 4});
    d.line(2, "variable", padded(f[4], 16) + " address " + debugAddress(f[1]) + "  type " + debugType(f[2]) +
                              "  size " + debugDecimal(f[3]) + "  file " + debugDecimal(f[0]));
  });
  take(n[3], [&](std::string_view r) {
    std::vector<std::string> f = debugFields(r, {2, 4, 4});
    d.line(2, "line " + debugDecimal(f[2]), debugOffset(f[1]) + "  file " + debugDecimal(f[0]));
  });
  for (; at < records.size(); ++at) d.line(2, "unexpected", quoted(records[at]));
}

// The header, then records of a length byte and that many characters.
bool dumpDebugInfo(Dumper& d, std::span<const uint8_t> info) {
  if (info.empty()) return true;
  d.out += "\ndebugger information  " + std::to_string(info.size()) + " bytes\n";
  std::vector<std::string_view> records;
  for (size_t at = kHeaderSize; at < info.size(); at += 1 + info[at]) {
    size_t length = info[at];
    if (info.size() - at - 1 < length)
      return d.fail("debugger record " + std::to_string(records.size() + 1) + " runs past the end of the file");
    records.emplace_back(reinterpret_cast<const char*>(info.data() + at + 1), length);
  }
  if (!records.empty()) listDebugRecords(d, records);
  return true;
}

// The debugger's procedure records name the bodies they describe, so that
// the code walk starts at every procedure, called or not. Records that do
// not read are left to the debugger listing, which tells what is wrong.
void nameDebugProcedures(Dumper& d, std::span<const uint8_t> info) {
  std::vector<std::string_view> records;
  for (size_t at = kHeaderSize; at < info.size() && info.size() - at - 1 >= info[at]; at += 1 + info[at])
    records.emplace_back(reinterpret_cast<const char*>(info.data() + at + 1), info[at]);
  if (records.empty()) return;
  std::vector<std::string> counts = debugFields(records[0], {4, 4, 4, 4, 4});
  int64_t procedures = debugValue(counts[0]);
  int64_t files = debugValue(counts[4]);
  if (procedures < 0 || files < 0) return;
  for (size_t i = 0; i < static_cast<size_t>(procedures); ++i) {
    size_t index = 1 + static_cast<size_t>(files) + i;
    if (index >= records.size()) return;
    std::vector<std::string> f = debugFields(records[index], {2, 4, 4, 4, 4, 4, 4, 4});
    int64_t start = debugValue(f[2]);
    if (start >= 0 && start <= 0xFFFF && !f[8].empty()) d.label(static_cast<int32_t>(start), f[8]);
  }
}

// Whole files.

bool dumpMacro(Dumper& d, MacroLayout& layout) {
  if (d.file.size() < layout.headSize)
    return d.fail("the header needs " + std::to_string(layout.headSize) + " bytes, the file has " +
                  std::to_string(d.file.size()));
  dumpHeaderFields(d, layout);
  if (layout.headSize > kHeaderSize) dumpAreaFields(d);
  if (layout.headSize == kConfigAreaSize) dumpSettings(d);
  if (!locateSections(d, layout)) return false;
  if (layout.settingsOnly) {
    d.out += "\nno sections follow: the configuration area alone\n";
    return true;
  }
  dumpSectionTable(d, layout);
  dumpText(d, layout);
  size_t keysAt = layout.dataStart;
  size_t publicsAt = keysAt + layout.keyTablesSize;
  size_t codeAt = publicsAt + layout.publicsSize;
  if (!dumpKeyTables(d, d.part(keysAt, layout.keyTablesSize))) return false;
  if (!dumpPublics(d, d.part(publicsAt, layout.publicsSize))) return false;
  if (d.file.size() > layout.dataEnd) nameDebugProcedures(d, d.file.subspan(layout.dataEnd));
  dumpCode(d, d.part(codeAt, layout.codeSize));
  return dumpDebugInfo(d, d.file.subspan(layout.dataEnd));
}

bool dumpFile(Dumper& d) {
  std::string identity = checkMacroIdentity(d.file);
  if (!identity.empty()) return d.fail(std::move(identity));
  uint8_t kind = d.file[kKindOffset];
  if (kind == kFileKindDebugInfo) {
    if (d.file.size() < kHeaderSize) return d.fail("the debugger information's header is cut short");
    d.out += "header                50 bytes\n";
    d.line(2, "kind", kindText(kind));
    return dumpDebugInfo(d, d.file);
  }
  MacroLayout layout;
  layout.kind = kind;
  layout.headSize = macroHeadSize(kind);
  if (layout.headSize == 0) return d.fail("unknown kind " + std::to_string(kind));
  return dumpMacro(d, layout);
}

}  // namespace

std::string listInstruction(std::span<const uint8_t> code, size_t at) {
  Dumper d;
  Instruction ins;
  if (decodeInstruction(code, at, ins) != DecodeStatus::ok) {
    dataLine(d, code, at, code.size());
  } else {
    codeLine(d, at, code.subspan(at, static_cast<size_t>(ins.length)), ins.info->mnemonic, operandText(d, ins, code));
  }
  d.out.pop_back();
  return d.out;
}

DumpResult dumpCompiledMacro(std::span<const uint8_t> file) {
  Dumper d;
  d.file = file;
  dumpFile(d);
  return DumpResult{std::move(d.out), std::move(d.error)};
}

}  // namespace orc
