#include "driver/compile.h"

#include <algorithm>
#include <new>

#include "codegen/fixups.h"
#include "compiler.h"
#include "driver/batch.h"
#include "driver/menu.h"
#include "driver/command_line.h"
#include "io/work_files.h"
#include "output/binding_files.h"
#include "output/dependency_file.h"
#include "output/map_file.h"
#include "output/publics.h"
#include "parse/map_lines.h"
#include "program/top_level.h"
#include "platform/paths.h"
#include "sections/key_tables.h"
#include "sections/menus.h"

namespace orc {
namespace {

[[noreturn]] void refuse(Compiler& c, std::string_view text) {
  printLine(c, text);
  printUsage(c);
  if (c.diag.exitSeverity == 0) c.diag.exitSeverity = 2;
  finishRun(c);
}

// True when the arguments from `first` on name several sources.
bool namesSeveralSources(Compiler& c, const std::vector<std::string>& arguments, size_t first) {
  int plainNames = 0;
  for (size_t i = first; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (isOptionArgument(c, argument)) continue;
    if (argument[0] == '@' || hasWildcard(argument) || ++plainNames > 1) return true;
  }
  return false;
}

// Asks for the whole buffer and halves the request while it cannot be had.
void allocateCodeBuffer(Compiler& c) {
  for (size_t request = kCodeBufferSize;; request /= 2) {
    try {
      c.code.bytes.resize(request);
      c.code.codeCapacity = static_cast<int>(request);
      return;
    } catch (const std::bad_alloc&) {
      if (request <= 33) reportHere(c, Msg::OutOfMemory);
    }
  }
}

// The passes after the last token, in the order the outputs depend on.
void runEndPasses(Compiler& c) {
  if ((c.code.codeLength > 0 || c.keys.keysCompiled) && !c.options.bindOutput) addMainPublic(c);
  collectPublics(c);
  finishPublics(c);
  setMapTotal(c, kMapKindPublics, static_cast<int32_t>(c.output.publics.bytes.size()));
  buildKeyTables(c);
  closeScope(c, true, c.options.debugInfo ? DebugRecords::collect : DebugRecords::skip);
  if (c.options.debugInfo) addFinalVariableRecord(c);
  resolveFixups(c, true);
  finishMenus(c);
}

// The outputs, once the end passes are done.
void writeOutputs(Compiler& c) {
  if (c.options.bindOutput) {
    writeBindingFiles(c);
    if (c.options.siMode && c.options.debugInfo) writeBindDebugFile(c);
  }
  setMapTotal(c, kMapKindVariable, c.declarations.variableBytes);
  writeMapFile(c);
  if (!c.options.bindOutput) writeCompiledMacroFile(c);
  writeDependencyFile(c);
  // The map stays after a compile with errors, but not after a run that a
  // fatal error ended, the writing of the map or of the compiled file
  // included: it takes its place only here, and a fatal end erases it.
  if (c.files.mapSlot >= 0) commitOutput(c, c.files.mapSlot);
  syncOutputFolders(c);
}

void removeQuotes(std::string& name) { name.erase(std::remove(name.begin(), name.end(), '"'), name.end()); }

// --output and --depfile=FILE name the files of one compile: a batch
// refuses them.
void refuseSingleSourceOptions(Compiler& c, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (!isSingleSourceOption(argument)) continue;
    std::string name = argument.substr(0, argument.find('='));
    refuse(c, "Option " + name + " needs a single source file\n");
  }
}

}  // namespace

int runArguments(Compiler& c, const std::vector<std::string>& arguments) {
  readLongOptions(c, arguments);
  size_t first = readOptions(c, arguments);
  noteUnknownOptions(c, arguments);
  if (first >= arguments.size()) {
    if (arguments.size() > 1) refuse(c, "No source file specified");
    runMenu(c);
    return compileOneFile(c);
  }
  const std::string& source = arguments[first];
  if (c.options.burnIn && hasWildcard(source)) refuse(c, "Can't burnin multiple files\n");
  if (c.options.burnIn && source[0] == '@')
    refuse(c, "Option burnin needs a single source file, @ is invalid here\n");
  if (namesSeveralSources(c, arguments, first)) {
    refuseSingleSourceOptions(c, arguments);
    runBatch(c, arguments);
  }
  c.names.sourceName = source;
  return compileOneFile(c);
}

int compileOneFile(Compiler& c) {
  FileNames& n = c.names;
  for (std::string* name : {&n.sourceName, &n.outputName, &n.mapName, &n.editorName}) removeQuotes(*name);
  if (c.options.burnIn) setConstantValue(c, "_UI_MACRO_", 1);
  allocateCodeBuffer(c);
  completeSourceName(c);
  c.files.mainSourceSlot = openSource(c, n.sourceName, 0, 0, 0);
  printProgressLine(c, "");
  printFileLine(c, 0);
  completeOutputNames(c);
  completeDependencyName(c);
  createMapFile(c);
  compileSource(c);
  runEndPasses(c);
  writeOutputs(c);
  // The usual end returns to main; every other end is finishRun's.
  return closeRun(c);
}

}  // namespace orc
