#pragma once
// The publics table of a compiled macro file: the procedures that other
// macros may call by name (its layout: format/publics_layout.h).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "format/publics_layout.h"

namespace orc {

struct Compiler;

struct PublicsTable {
  // The head is reserved from the start and written by finishPublics.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kPublicsHeadSize, 0);
  uint16_t count = 0;
};

// Appends one entry; message 315 (fatal) when the table would reach its limit.
void appendPublic(Compiler& c, std::string_view name, int32_t address, uint8_t protection);
// Appends "++main++" with the address of Main (-1 while Main has no body).
void addMainPublic(Compiler& c);
// Appends every public symbol of the global scope but Main, in name order;
// nothing while binding files are made instead of a compiled macro file.
void collectPublics(Compiler& c);
// Writes the head: the table's total size and its entry count.
void finishPublics(Compiler& c);

}  // namespace orc
