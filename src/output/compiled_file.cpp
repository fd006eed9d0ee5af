#include "output/compiled_file.h"

#include <algorithm>
#include <span>

#include "compiler.h"
#include "io/work_files.h"
#include "output/burn_in.h"
#include "format/packer.h"
#include "output/debug_info.h"

namespace orc {
namespace {

// The section fields and entry addresses, placed in the area's first 50 bytes.
void fillHeaderFields(Compiler& c, const SectionSizes& sizes) {
  ConfigArea& area = c.output.config;
  setFieldU16(area, kKeyTablesSizeOffset, static_cast<uint32_t>(sizes.keyTables));
  setFieldI32(area, kKeyTablesOffsetOffset, 0);
  setFieldU16(area, kPublicsSizeOffset, static_cast<uint32_t>(sizes.publics));
  setFieldI32(area, kPublicsOffsetOffset, static_cast<int32_t>(sizes.keyTables));
  setFieldU16(area, kCodeSizeOffset, static_cast<uint32_t>(sizes.code));
  setFieldI32(area, kCodeOffsetOffset, static_cast<int32_t>(sizes.keyTables + sizes.publics));
  setFieldU16(area, kTextSizeOffset, 0);
  setFieldI32(area, kFirstTextLineSizeOffset, 0);
  for (size_t i = 0; i < kEntryAddressCount; ++i) {
    const Symbol* entry = c.symbols.entryPoints[i];
    setFieldI32(area, kEntryAddressOffset + 4 * i, entry != nullptr ? entry->address : -1);
  }
}

// Writes one section; a size of 0 writes nothing. False after a failed write.
bool writeSection(Compiler& c, std::span<const uint8_t> bytes) {
  return bytes.empty() || writeFile(c, c.files.compiledSlot, bytes.data(), bytes.size());
}

// The header the file starts with: the whole area (kind 1) or 50 bytes
// (kind 0) carrying the text sizes.
bool writeHeader(Compiler& c) {
  OutputState& o = c.output;
  if (usesConfigHeader(c)) {
    o.config[kKindOffset] = kFileKindMacroWithConfig;
    // No publics table follows this header; its fields say so, so that the
    // code offset names where the code really is.
    setFieldU16(o.config, kPublicsSizeOffset, 0);
    setFieldI32(o.config, kCodeOffsetOffset, static_cast<int32_t>(sectionSizes(c).keyTables));
    return writeSection(c, o.config);
  }
  o.header[kKindOffset] = kFileKindMacro;
  const std::string& firstLine = c.textLines.firstLine;
  setFieldU16(o.header, kTextSizeOffset, static_cast<uint32_t>(firstLine.size() + o.packedText.size()));
  setFieldI32(o.header, kFirstTextLineSizeOffset, static_cast<int32_t>(firstLine.size()));
  return writeSection(c, o.header);
}

// Everything after the header, in file order.
bool writeSections(Compiler& c) {
  OutputState& o = c.output;
  SectionSizes sizes = sectionSizes(c);
  const std::string& text = c.textLines.firstLine;
  std::span<const uint8_t> firstLine(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::span<const uint8_t> keyTables(c.keys.section.data(), sizes.keyTables);
  std::span<const uint8_t> code(c.code.bytes.data(), sizes.code);
  if (!writeSection(c, firstLine) || !writeSection(c, o.packedText) || !writeSection(c, keyTables))
    return false;
  if (!usesConfigHeader(c) && !writeSection(c, o.publics.bytes)) return false;
  return writeSection(c, code);
}

// True when a file besides the map file is still open: a source left on the
// include stack.
bool sourceStillOpen(const Compiler& c) {
  for (size_t slot = 1; slot < kFileSlots; ++slot)
    if (c.files.slots[slot].isOpen) return true;
  return false;
}

// The second half of the writer: the file itself.
void writeMacroFile(Compiler& c) {
  if (sourceStillOpen(c)) reportHere(c, Msg::TooManyFiles);
  openCompiledFile(c);
  if (c.files.compiledSlot < 0) return;
  c.output.packedText = packLines(LineList{c.textLines.entries, c.textLines.count}).bytes;
  if (!writeHeader(c) || !writeSections(c)) return;
  if (c.options.debugInfo && !writeDebugInformation(c)) return;
  commitOutput(c, c.files.compiledSlot);
}

}  // namespace

bool usesConfigHeader(const Compiler& c) {
  return c.config.hasConfigSection && !(c.options.siMode && c.options.noConfigHeader);
}

SectionSizes sectionSizes(const Compiler& c) {
  SectionSizes sizes;
  size_t keyTables = c.keys.section.size();
  sizes.keyTables = keyTables == kEmptyKeyTablesSize ? 0 : keyTables;
  sizes.publics = c.output.publics.bytes.size();
  sizes.code = std::min(static_cast<size_t>(std::max(c.code.codeLength, 0)), c.code.bytes.size());
  return sizes;
}

void prepareHeaders(Compiler& c) {
  OutputState& o = c.output;
  fillHeaderFields(c, sectionSizes(c));
  std::copy(c.config.settings.begin(), c.config.settings.end(), o.config.begin() + kSettingsOffset);
  setFieldI32(o.config, kKeyHelpPositionOffset, c.blocks.keyHelpPosition);
  setFieldI32(o.config, kPromptKeysOffset, c.keys.promptKeysOffset);
  std::copy_n(o.config.begin(), kHeaderSize, o.header.begin());
}

void writeCompiledMacroFile(Compiler& c) {
  if (c.diag.errorCount != 0) return;
  finishPublics(c);  // normally done at the end of the global scope; the head must be right
  prepareHeaders(c);
  if (c.options.burnIn) {
    burnIn(c);
    return;
  }
  writeMacroFile(c);
}

}  // namespace orc
