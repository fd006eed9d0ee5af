#pragma once
// The compiled macro file (".mac"), written once at the end of a compile
// without errors. Layout, all numbers little-endian:
//
//   header          50 bytes (the start of the configuration area), or the
//                   whole 4,003-byte area for a source with a configuration
//                   section
//   first text line the first '$' line of the source
//   packed text     the further '$' lines, packed
//   key tables      the key-assignment tables
//   publics         the publics table (not with the whole area as header)
//   code            the code buffer's bytes
//   debugger information, under -v
//
// A section of size 0 is not written. The header's section offsets count
// from the start of the data area, which follows the header and the text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/config_image.h"
#include "output/publics.h"

namespace orc {

struct Compiler;

// The key-table section of a source without any key assignment: one empty
// table. The file records it as no section at all.
inline constexpr size_t kEmptyKeyTablesSize = 10;

// What the writer collects during the compile and writes at its end.
struct OutputState {
  ConfigArea config = kDefaultConfigArea;  // the settings part is copied in from the sections
  std::array<uint8_t, kHeaderSize> header{};
  std::vector<uint8_t> packedText; // the further '$' lines as the text packer leaves them
  PublicsTable publics;
};

// Section sizes as the header records them.
struct SectionSizes {
  size_t keyTables = 0;
  size_t publics = 0;
  size_t code = 0;
};

// True when the whole configuration area is the file's header.
bool usesConfigHeader(const Compiler& c);
SectionSizes sectionSizes(const Compiler& c);
// Fills the entry addresses and section fields into the configuration area
// and the 50-byte header.
void prepareHeaders(Compiler& c);
// The writer: nothing after an error; under burnIn only the headers are
// prepared, for burn-in; otherwise the file, marked erase-on-close until its
// last byte is written.
void writeCompiledMacroFile(Compiler& c);

}  // namespace orc
