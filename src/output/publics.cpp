/*
 * Builds the publics table in c.output.publics as one growing byte vector. Entries are appended
 * behind a head that holds zeros until finishPublics writes the size and count into it, so that
 * call belongs after the last append. Main is left out of the collected globals because
 * addMainPublic enters it under a fixed name.
 */
#include "output/publics.h"

#include <algorithm>

#include "compiler.h"
#include "format/config_image.h"

namespace orc {
namespace {

bool isPublic(const Symbol& symbol) { return (symbol.flags & kFlagPublic) != 0; }

}  // namespace

void appendPublic(Compiler& c, std::string_view name, int32_t address, uint8_t protection) {
  PublicsTable& table = c.output.publics;
  size_t nameLength = std::min<size_t>(name.size(), 255);  // the length is one byte
  // Tested before anything is written, so a refused entry leaves both the bytes and the count
  // unchanged.
  if (table.bytes.size() + kPublicEntryFixedSize + nameLength >= kPublicsLimit) {
    reportHere(c, Msg::TooManyPublics);  // returns while burning in: the entry is left out
    return;
  }
  size_t at = table.bytes.size();
  table.bytes.resize(at + kPublicEntryFixedSize, 0);  // the reserved bytes stay zero
  // The entry's length word leaves out its own two bytes: a 5-character name gives
  // kPublicEntryFixedSize + 3.
  setFieldU16(table.bytes, at, static_cast<uint32_t>(kPublicEntryFixedSize - 2 + nameLength));
  setFieldU16(table.bytes, at + 2, static_cast<uint32_t>(address));  // the low 16 bits of a code offset
  table.bytes[at + 4] = protection;
  table.bytes[at + 13] = static_cast<uint8_t>(nameLength);
  table.bytes.insert(table.bytes.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(nameLength));
  ++table.count;
}

void addMainPublic(Compiler& c) {
  const Symbol* main = c.symbols.entryPoints[0];
  // An address of -1 ends up as 0xFFFF in the entry's 16-bit field.
  appendPublic(c, kMainPublicName, main != nullptr ? main->address : -1, kProtectionMain);
}

void collectPublics(Compiler& c) {
  if (c.options.bindOutput) return;
  for (const Symbol* symbol : globalsInNameOrder(c, isPublic)) {
    if (symbol == c.symbols.entryPoints[0]) continue;  // Main's entry is "++main++"
    uint8_t protection = (symbol->flags & kFlagProtected) != 0 ? kProtectionProtected : kProtectionNone;
    appendPublic(c, symbol->name, symbol->address, protection);
  }
}

void finishPublics(Compiler& c) {
  PublicsTable& table = c.output.publics;
  setFieldU16(table.bytes, 0, static_cast<uint32_t>(table.bytes.size()));
  setFieldU16(table.bytes, 2, table.count);
}

}  // namespace orc
