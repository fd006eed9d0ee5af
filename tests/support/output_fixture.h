#pragma once
// A compiler as the end passes find it, for the unit tests of the output
// writers and the dumper: the whole code buffer, the source /work/t.s and
// the entry points declared. Tests place code and symbols, then run the
// driver's closing steps and read the compiled macro file back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "compiler.h"
#include "support/fresh_compiler.h"

namespace orc {

class OutputFixture : public ::testing::Test, protected FreshCompiler {
 protected:
  void SetUp() override {
    c.names.sourceName = "/work/t.s";
    predeclareProcedures(c);
  }
  // Appends bytes to the code buffer.
  void setCode(std::initializer_list<int> bytes) {
    for (int b : bytes) emitByte(c, static_cast<uint32_t>(b));
  }
  // A global procedure symbol with `flags` at code offset `address`.
  Symbol& declare(const char* name, uint32_t flags, int32_t address) {
    bool existed = false;
    Symbol& s = declareSymbol(c, name, c.symbols.global, kDeclGlobal, 0, 1, 1, existed);
    s.kind = kKindProcedure;
    s.flags = flags;
    s.address = address;
    return s;
  }
  // The driver's closing steps for the compiled macro file; false when they
  // ended the run.
  bool finish(bool withMain) {
    try {
      if (withMain) addMainPublic(c);
      collectPublics(c);
      finishPublics(c);
      writeCompiledMacroFile(c);
      return true;
    } catch (const RunEnded&) {
      return false;
    }
  }
  std::vector<uint8_t> written() const {
    std::string text = platform.fileContents("/work/t.mac");
    return std::vector<uint8_t>(text.begin(), text.end());
  }
};

}  // namespace orc
