/*
 * Works out where the parts of a compiled macro file begin and end, and cuts the file into views
 * without copying its bytes. readMacroFile drives it: identity first, then the kind and the head
 * size, and then locateMacroSections, because the later steps read header fields without checking
 * the size again. The MacroLayout handed along is the shared state, filled from the header and
 * then by adding sizes up. Errors travel back as text, and the first one ends the work.
 */
#include "readers/macro_reader.h"

#include <algorithm>

#include "format/config_image.h"

namespace orc {
namespace {

// The text of a file whose header does not count it: it lies between the
// area and the data, which ends the file or meets the debugger information.
std::string findUncountedText(std::span<const uint8_t> file, MacroLayout& layout) {
  size_t data = layout.keyTablesSize + layout.publicsSize + layout.codeSize;
  size_t size = file.size();
  // The subtraction needs a file of at least headSize bytes, which readMacroFile checks
  // beforehand; on a shorter one it would wrap to a huge number and this test would pass.
  if (size - layout.headSize < data) return "the sections run past the end of the file";
  // The shortest fitting text wins. With 30 bytes behind the head and 20 of data, lengths 0 to 10
  // are tried: 10 puts the end of the data at the end of the file, and a smaller one is taken if a
  // debugger header stands right behind the data.
  for (size_t text = 0; text <= size - layout.headSize - data; ++text) {
    size_t end = layout.headSize + text + data;
    if (end == size || isDebugHeader(file, end)) {
      layout.textSize = text;
      return "";
    }
  }
  return "the bytes after the sections are not debugger information";
}

// The header's offsets must put the sections one after the other.
std::string checkSectionOffsets(std::span<const uint8_t> file, const MacroLayout& layout) {
  // Offsets count from the start of the data, not of the file. With 40 bytes of key tables and 10
  // of publics, the publics must be at 40 and the code at 50.
  uint32_t keyOffset = static_cast<uint32_t>(fieldI32(file, kKeyTablesOffsetOffset));
  uint32_t publicsOffset = static_cast<uint32_t>(fieldI32(file, kPublicsOffsetOffset));
  uint32_t codeOffset = static_cast<uint32_t>(fieldI32(file, kCodeOffsetOffset));
  if (keyOffset != 0) return "key tables offset " + std::to_string(keyOffset) + ", expected 0";
  if (publicsOffset != layout.keyTablesSize)
    return "publics offset " + std::to_string(publicsOffset) + ", expected " + std::to_string(layout.keyTablesSize) +
           " (after the key tables)";
  if (codeOffset != layout.keyTablesSize + layout.publicsSize)
    return "code offset " + std::to_string(codeOffset) + ", expected " +
           std::to_string(layout.keyTablesSize + layout.publicsSize) + " (after the publics)";
  return "";
}

// The text sizes of a file whose header counts them, or the uncounted text
// of one that carries the whole area.
std::string locateText(std::span<const uint8_t> file, MacroLayout& layout) {
  if (layout.kind == kFileKindMacro) {
    layout.textSize = fieldU16(file, kTextSizeOffset);
    layout.firstLineSize = static_cast<uint32_t>(fieldI32(file, kFirstTextLineSizeOffset));
    if (layout.firstLineSize > layout.textSize)
      return "first text line size " + std::to_string(layout.firstLineSize) + " exceeds the text size " +
             std::to_string(layout.textSize);
  } else if (layout.kind == kFileKindMacroWithConfig) {
    layout.textCounted = false;
    // A file no longer than the area has no sections, whatever sizes its header gives, so it is
    // accepted before those sizes are held against the bytes behind the head.
    if (file.size() == kConfigAreaSize) {
      layout.settingsOnly = true;
      return "";
    }
    return findUncountedText(file, layout);
  }
  return "";
}

}  // namespace

bool hasMacroSignature(std::span<const uint8_t> bytes, size_t at) {
  // The first comparison guards the second: with `at` beyond the end, the subtraction would wrap.
  if (bytes.size() < at || bytes.size() - at < kHeaderIdentitySize) return false;
  return std::equal(kSignature.begin(), kSignature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at)) &&
         fieldU16(bytes, at + kVersionOffset) == kInternalVersion;
}

bool isDebugHeader(std::span<const uint8_t> bytes, size_t at) {
  // The kind byte is read before the full header size is tested, so kHeaderIdentitySize has to
  // cover kKindOffset.
  return hasMacroSignature(bytes, at) && bytes[at + kKindOffset] == kFileKindDebugInfo &&
         bytes.size() - at >= kHeaderSize;
}

size_t macroHeadSize(uint8_t kind) {
  switch (kind) {
    case kFileKindMacro: return kHeaderSize;
    case kFileKindMacroWithConfig: return kConfigAreaSize;
    case kFileKindBurnedIn:
    case kFileKindAltBurnedIn: return kInterfaceHeadSize;
    default: return 0;
  }
}

std::string checkMacroIdentity(std::span<const uint8_t> file) {
  if (file.size() < kHeaderIdentitySize) return "too short for a compiled macro file";
  if (!std::equal(kSignature.begin(), kSignature.end(), file.begin()))
    return "no signature: not a compiled macro file";
  uint16_t version = fieldU16(file, kVersionOffset);
  if (version != kInternalVersion)
    return "version " + std::to_string(version) + ", expected " + std::to_string(kInternalVersion);
  return "";
}

std::string locateMacroSections(std::span<const uint8_t> file, MacroLayout& layout) {
  // Stored before the text is located, since findUncountedText adds these three up.
  layout.keyTablesSize = fieldU16(file, kKeyTablesSizeOffset);
  layout.publicsSize = fieldU16(file, kPublicsSizeOffset);
  layout.codeSize = fieldU16(file, kCodeSizeOffset);
  std::string error = locateText(file, layout);
  if (!error.empty() || layout.settingsOnly) return error;
  error = checkSectionOffsets(file, layout);
  if (!error.empty()) return error;
  // With a head of 50 bytes, a text of 20 and sections of 40, 10 and 100, the data runs from 70 to
  // 220.
  layout.dataStart = layout.headSize + layout.textSize;
  layout.dataEnd = layout.dataStart + layout.keyTablesSize + layout.publicsSize + layout.codeSize;
  if (layout.dataEnd > file.size())
    return "the sections need " + std::to_string(layout.dataEnd) + " bytes, the file has " +
           std::to_string(file.size());
  if (layout.dataEnd < file.size() && !isDebugHeader(file, layout.dataEnd))
    return std::to_string(file.size() - layout.dataEnd) + " bytes after the code are not debugger information";
  return "";
}

std::string readMacroFile(std::span<const uint8_t> file, MacroFile& out) {
  std::string error = checkMacroIdentity(file);
  if (!error.empty()) return error;
  MacroLayout& layout = out.layout;
  // The layout lives inside `out`, so a failed read leaves it partly filled.
  layout.kind = file[kKindOffset];
  if (layout.kind != kFileKindMacro && layout.kind != kFileKindMacroWithConfig)
    return "kind " + std::to_string(layout.kind) + " is no compiled macro";
  layout.headSize = macroHeadSize(layout.kind);
  if (file.size() < layout.headSize)
    return "the header needs " + std::to_string(layout.headSize) + " bytes, the file has " +
           std::to_string(file.size());
  error = locateMacroSections(file, layout);
  if (!error.empty()) return error;
  out.head = file.first(layout.headSize);
  // The head is set by now; the section views stay untouched, as dataStart was not computed for
  // such a file.
  if (layout.settingsOnly) return "";
  out.keyTables = file.subspan(layout.dataStart, layout.keyTablesSize);
  out.publics = file.subspan(layout.dataStart + layout.keyTablesSize, layout.publicsSize);
  out.code = file.subspan(layout.dataStart + layout.keyTablesSize + layout.publicsSize, layout.codeSize);
  return "";
}

}  // namespace orc
