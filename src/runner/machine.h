#pragma once
// The machine that runs compiled macro code outside the editor: one
// accumulator, one value stack in a stack area, the frames of the bodies
// being run, and one 32-bit address space made of regions:
//
//   0x00000000  the code image (globals live in it and are written there)
//   0x00100000  the value stack, 256 KiB, growing down from its top
//   0x00200000  the configuration area (the file's own or the defaults)
//   0x00300000  the editor's result strings (built-ins whose text the
//               editor owns), one slot each, kept while the code can reach
//               them (see results below)
//
// A string is addressed by its 16-bit length word; its characters follow.
// Every access is checked against the region it falls in: a fault stops the
// run with a message and the offset of the instruction, never a crash.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/config_image.h"
#include "runner/script.h"
#include "runner/search.h"
#include "runner/text_buffer.h"

namespace orc {

inline constexpr uint32_t kStackBase = 0x00100000;
inline constexpr uint32_t kStackSize = 256 * 1024;
inline constexpr uint32_t kConfigBase = 0x00200000;
inline constexpr uint32_t kResultBase = 0x00300000;
inline constexpr uint32_t kResultSlotSize = 2 + 1024;  // a length word and the longest text
// The most result strings alive at once: far more than any expression
// holds; a run past it ends with a fault instead of growing without end.
inline constexpr uint32_t kResultSlotLimit = 4096;
// Bytes the frame keeps between the frame position and the last parameter:
// the compiler places parameters from offset 12 upwards.
inline constexpr int32_t kFrameLinkSize = 12;
// The most output a run may print before it is stopped.
inline constexpr size_t kOutputLimit = 16u * 1024 * 1024;
// Characters a simulated command may read, write or move for one step of
// the step limit: a command costs one step and one more for each such run
// of characters or lines, so that the step limit bounds a run's time.
inline constexpr size_t kCharactersPerStep = 64;
// The deepest nesting of calls: well beyond any macro's needs, and far less
// than the stack would hold.
inline constexpr size_t kCallDepthLimit = 4096;

// One body being run.
struct Frame {
  uint32_t framePosition = 0;  // the address that frame offsets count from
  uint32_t returnAddress = 0;  // code offset after the CALL
  int32_t paramBytes = 0;      // set by PARAMS
  int32_t localBytes = 0;      // set by FRAME
};

// A result string alive: its slot, the depth of the body that made it (or
// that it was handed back to by a return) and where the stack stood then.
struct ResultString {
  uint32_t slot = 0;
  size_t frameDepth = 0;
};

// The last search, which RepeatFind repeats and GetFoundText reports.
struct LastSearch {
  bool any = false;
  bool replace = false;
  std::string needle;
  std::string replacement;
  std::string options;
  bool found = false;
  SearchHit hit;
  std::string foundText;
};

class Platform;

// How a run ended.
enum class RunStatus { running, finished, fault, notSimulated };

struct Machine {
  std::vector<uint8_t> code;     // the code image, writable
  ConfigArea config{};           // the configuration area
  std::vector<uint8_t> stack = std::vector<uint8_t>(kStackSize, 0);
  // The result strings: the slots' bytes, which slots are alive, the
  // free ones, and the alive ones in the order they were made.
  std::vector<uint8_t> resultBytes;
  std::vector<uint8_t> resultAlive;
  std::vector<uint32_t> freeResults;
  std::vector<ResultString> results;

  uint32_t pc = 0;               // offset of the next instruction
  uint32_t instructionStart = 0; // offset of the instruction being run
  uint32_t acc = 0;
  uint32_t sp = kStackBase + kStackSize;
  std::vector<Frame> frames;

  RunStatus status = RunStatus::running;
  std::string fault;             // what went wrong, for the message
  bool faultAtInstruction = true;  // the fault names the instruction it happened at
  std::string output;            // what the macro printed, when it is not handed on
  std::function<void(std::string_view)> print;  // where printing goes at once, when set
  size_t outputBytes = 0;
  uint64_t steps = 0;            // instructions run and the extra cost of commands
  uint64_t stepLimit = UINT64_MAX;
  bool trace = false;

  // State of the print-list routines: fill character and base of the next item.
  uint8_t formatFill = ' ';
  int32_t formatBase = 10;

  std::vector<TextBuffer> buffers = std::vector<TextBuffer>(1);
  size_t current = 0;            // the buffer the commands work on
  int32_t nextBufferId = 2;
  size_t textByteLimit = kTextByteLimit;  // the run's limits of the buffers
  int32_t lineLimit = kLineCountLimit;

  LastSearch search;
  std::vector<uint32_t> enabledKeyTables;  // keydef tables Enable switched on, by section offset
  std::vector<ScriptItem> script;  // the answers and keys of the run, in order
  size_t scriptNext = 0;
  Platform* platform = nullptr;    // the files of the sandbox, when there is one
  std::string sandbox;             // the folder SaveFile and InsertFile work in, empty for none
};

// False (and the fault) once the steps are used up; for commands that
// repeat work inside one call.
bool withinStepLimit(Machine& m);
// True when the script item is the key named `name` ("Escape").
bool scriptKeyIs(const ScriptItem& item, std::string_view name);
// The next item of the script for `asker`; nullptr (and a fault) when
// none is left.
const ScriptItem* nextScripted(Machine& m, std::string_view asker);

// The buffer the commands work on.
TextBuffer& currentBuffer(Machine& m);
// Counts the extra cost of a command that handles `characters` characters.
void chargeCharacters(Machine& m, size_t characters);
// Ends the run with a fault for an edit past a limit; true for a done edit.
bool editDone(Machine& m, Edit edit);
// Prints `text` (standard output): at once to the sink, else kept.
void printText(Machine& m, std::string_view text);

// Stops the run with `what`; the first fault is kept.
void raiseFault(Machine& m, std::string what);
bool running(const Machine& m);

// Checked views of memory: an empty span (and a fault) when [address,
// address + size) does not lie inside one region.
std::span<uint8_t> memoryAt(Machine& m, uint32_t address, uint32_t size);
uint32_t load32(Machine& m, uint32_t address);
void store32(Machine& m, uint32_t address, uint32_t value);
uint8_t load8(Machine& m, uint32_t address);

// The text of the string at `address` (a copy: the caller may write over the
// source while using it).
std::string readString(Machine& m, uint32_t address);
// Writes `text` as a string at `address`, cut to `capacity` characters.
void writeString(Machine& m, uint32_t address, std::string_view text, uint32_t capacity);
// A string in a new result slot; returns its address. The slot stays alive
// while its address is in the accumulator or on the value stack of the
// body that made it; a body's return hands the one in the accumulator to
// the caller and frees the others.
uint32_t editorString(Machine& m, std::string_view text);
// Frees the result strings of bodies deeper than `depth`, but for the one
// in the accumulator, which now belongs to the body at `depth`.
void releaseResults(Machine& m, size_t depth);

void push(Machine& m, uint32_t value);
uint32_t pop(Machine& m);
// The address of frame offset `offset` of the current body, checked
// against the frame's parameters and locals for `size` bytes.
uint32_t frameAddress(Machine& m, int32_t offset, uint32_t size);

struct Instruction;
// The string instructions (string_instructions.cpp).
void stringInstruction(Machine& m, const Instruction& ins);

// Runs one instruction at `pc`.
void step(Machine& m);

}  // namespace orc
