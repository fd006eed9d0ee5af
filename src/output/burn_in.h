#pragma once
// Burn-in: the interface part of a compile (its code, key tables and
// publics) and its settings go into the editor itself, either into the
// configuration area and the end of the editor's executable, or as the two
// files "kveui.dat" and "kvecfg.dat" that the editor loads at start-up.
//
// The interface part appended to the executable:
//
//   head        the first 329 bytes of the configuration area, with the
//               interface source's name at offset 74
//   key tables, publics, code   as in the compiled macro file
//
// The executable is never changed in place, nor taken from its name: the
// new file is written completely as a work file beside it, flushed to the
// disk and renamed over it in one step.
#include <cstddef>
#include <string>

namespace orc {

struct Compiler;

// Burns the compile's interface and settings in; under separateFiles (or
// when the settings ask for it) writes the separate files. False after a
// failure, which has then been reported as message 228.
bool burnIn(Compiler& c);
// The interface source's name as the configuration area records it: the
// home folder abbreviated to "~".
std::string interfaceSourceName(Compiler& c);
// Position of the configuration area in an executable's bytes (its
// signature, with the whole area inside the file), or npos.
size_t findConfigArea(const uint8_t* bytes, size_t size);

}  // namespace orc
