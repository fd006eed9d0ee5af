#pragma once
// Procedures: their declarations with parameter lists and result types,
// their bodies and ends; the prefixes `public`, `protected` and `forward`;
// and `dll` blocks, which declare procedures living in an external library.
//
// The frame of a body: parameters at positive offsets, the last one at 12
// and each earlier one above it; declared locals at negative offsets from 0
// downwards in declaration order, the temporaries below them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orc {

struct Compiler;
struct Symbol;

// A procedure declared without the calling-convention word "pascal"; every
// procedure outside `dll` blocks has it.
inline constexpr uint32_t kFlagDefaultConvention = 0x100;
// A dll block's procedure: external, defined, value set, referenced.
inline constexpr uint32_t kFlagsExternalProcedure = 0x9A;
// The parameter closest to the frame position lies at this offset.
inline constexpr int32_t kFirstParameterOffset = 12;

// The marker byte of a dll block: a library name written as "name" or as
// "<name>".
inline constexpr uint8_t kDllMarker = 0x80;
inline constexpr uint8_t kDllMarkerBracketed = 0xC0;
// The convention byte of a dll procedure declared without "pascal".
inline constexpr uint8_t kDllDefaultConvention = 0x20;
// Library names keep 255 characters, export names 254.
inline constexpr size_t kLibraryNameMax = 255;
inline constexpr size_t kExportNameMax = 254;

// procedureDeclaration -> proc name '(' [parameter {',' parameter}] ')'
//                         localDeclarations statementList end [name]
// Entered with `proc` current (a result type word is already read past);
// `resultType` is kTypeNone, kTypeInteger or kTypeString. No body is compiled inside a `dll` block
// or a forward declaration. Returns the procedure.
Symbol& declareProcedure(Compiler& c, int32_t resultType);

// parameterList -> [parameter {',' parameter}]
// parameter -> type name [':' modifier]
// Entered after '('; declares the parameters in the local scope and builds
// the procedure's parameter list (entry 0: count, 0; then data type and
// passing kind of each parameter), empty when there are none. Returns the
// size of the parameter block.
int32_t readParameters(Compiler& c, std::vector<int32_t>& list);

// publicDeclaration -> (public | protected) [integer | string] procedureDeclaration
// Entered with `public` (or `protected`) current; returns the procedure,
// which counts as used. The caller adds the protected flag.
Symbol& declarePublic(Compiler& c);
// forwardDeclaration -> forward (procedure | menu | keydef | datadef | helpdef ...)
// Entered with `forward` current: declares the name without a body; the
// code emitted meanwhile is discarded.
void declareForward(Compiler& c);
// dllBlock -> dll libraryName { [integer | string] procedureDeclaration [':' exportName] } end
// Entered with `dll` current. The block's description goes into the code
// buffer: the marker, the offset of the library name, one entry per
// procedure (convention byte, offset of its export name), then the names.
void declareDllBlock(Compiler& c);
// externalProcedure -> [integer | string] procedureDeclaration
// A procedure without a body (the procedures of a binary block): declared
// with its parameters, the code of the declaration discarded, marked
// external. The caller gives it its address.
Symbol& declareExternalProcedure(Compiler& c);

// The end of a body: for a procedure `end` with its optional name and the
// "Return value expected" check; then the final RET, the end of the local
// scope, the body's jumps and its frame. Also ends key-assignment and
// command-map bodies. Returns the body's start.
int32_t endOfBody(Compiler& c, std::string_view name, int32_t resultType);
// blockEnd -> end [name]      (the name on the same line as `end`)
void checkEndName(Compiler& c, std::string_view name);

}  // namespace orc
