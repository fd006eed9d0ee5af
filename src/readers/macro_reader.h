#pragma once
// Reads the layout of a compiled macro file: checks its identity, finds its
// parts and hands them out as views into the file. The dumper lists what it
// finds; the runner executes the code. Nothing in a file can make the reader
// look outside it: every size is checked against the bytes there are.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace orc {

// Where the parts of a compiled macro file lie, in file offsets.
struct MacroLayout {
  uint8_t kind = 0;
  size_t headSize = 0;
  size_t textSize = 0;
  size_t firstLineSize = 0;
  bool textCounted = true;  // the header records the text sizes
  size_t dataStart = 0;
  size_t keyTablesSize = 0;
  size_t publicsSize = 0;
  size_t codeSize = 0;
  size_t dataEnd = 0;
  bool settingsOnly = false;  // the configuration area alone, no sections
};

// True when the file's identity (signature and version) starts at `at`.
bool hasMacroSignature(std::span<const uint8_t> bytes, size_t at);
// True when the debugger information's header starts at `at`.
bool isDebugHeader(std::span<const uint8_t> bytes, size_t at);
// The size of the head a file of `kind` starts with, 0 for an unknown kind.
size_t macroHeadSize(uint8_t kind);
// Signature and version; an empty text when both are right, else what is wrong.
std::string checkMacroIdentity(std::span<const uint8_t> file);
// Fills the sizes and offsets of the sections behind a head of
// `layout.headSize` bytes of kind `layout.kind` (which the caller has
// checked the file holds); an empty text when they hold together.
std::string locateMacroSections(std::span<const uint8_t> file, MacroLayout& layout);

// A compiled macro file taken apart for execution.
struct MacroFile {
  MacroLayout layout;
  std::span<const uint8_t> head;       // the 50-byte header or the whole configuration area
  std::span<const uint8_t> keyTables;
  std::span<const uint8_t> publics;
  std::span<const uint8_t> code;
};

// Reads a compiled macro (kind 0 or 1) whole; an empty text on success.
std::string readMacroFile(std::span<const uint8_t> file, MacroFile& out);

}  // namespace orc
