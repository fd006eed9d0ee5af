#pragma once
// Test support for the parser's unit tests: whole compiles of one source on
// the memory platform, and bodies opened for driving one declaration.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "compiler.h"
#include "driver/compile.h"
#include "driver/startup.h"
#include "support/code_bytes.h"
#include "support/fresh_compiler.h"
#include "support/memory_platform.h"
#include "support/message_lines.h"

namespace orc::parse_test {

// Little-endian bytes of a 32-bit value, for expected buffers.
inline Bytes le32(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 24)};
}

inline Bytes text(std::string_view characters) { return Bytes(characters.begin(), characters.end()); }

// A fresh compiler on the memory platform. compile() runs a whole compile of
// one source as a run does and keeps the compiler's state for inspection;
// openBody() only starts reading a source, for tests that drive one
// declaration.
struct Session : FreshCompiler {
  int exitCode = -1;

  Session() { startRun(c); }

  void compile(const std::string& source, const std::string& name = "t.s") {
    platform.addFile("/work/" + name, source);
    c.names.sourceName = name;
    try {
      exitCode = compileOneFile(c);
    } catch (const RunEnded&) {
      exitCode = closeRun(c);
    }
  }

  // Reads `source` up to its first token, inside a procedure body without
  // parameters.
  void openBody(const std::string& source, const std::string& name = "t.s") {
    platform.addFile("/work/" + name, source);
    c.diag.lineOpen = true;
    ASSERT_EQ(openSource(c, name, 0, 0, 0), 1);
    nextToken(c);
    c.symbols.compileContext = CompileContext::procedure;
    beginBody(c, 0);
  }

  // Runs `step`; true when it ended the run.
  bool endsRun(const std::function<void()>& step) {
    try {
      step();
      return false;
    } catch (const RunEnded&) {
      return true;
    }
  }

  Bytes code() const { return Bytes(c.code.bytes.begin(), c.code.bytes.begin() + c.code.codeLength); }

  // A name of a scope, looked up without counting as a use.
  Symbol* find(std::string_view name, Scope& scope) {
    c.symbols.referenceMarking = false;
    Symbol* symbol = findInScope(c, name, scope);
    c.symbols.referenceMarking = true;
    return symbol;
  }
  Symbol& global(std::string_view name) {
    Symbol* symbol = find(name, c.symbols.global);
    EXPECT_NE(symbol, nullptr) << name;
    return symbol != nullptr ? *symbol : dummy;
  }
  Symbol& local(std::string_view name) {
    Symbol* symbol = find(name, c.symbols.local);
    EXPECT_NE(symbol, nullptr) << name;
    return symbol != nullptr ? *symbol : dummy;
  }

  // The message lines of the console, in order; problems() leaves the notes
  // out.
  std::vector<std::string> messages(bool withNotes = true) const {
    return messageLines(platform.console(), withNotes);
  }
  std::vector<std::string> problems() const { return messages(false); }

  Symbol dummy;
};

// A source whose compile fails: the name it is compiled under, and the
// message line that ends the run (the last one printed).
struct FailingSource {
  const char* name;
  const char* source;
  const char* message;
};

// Compiles each source whole in a fresh session: each fails (exit code 2)
// with its message as the last message line.
inline void expectEachFails(std::span<const FailingSource> cases) {
  for (const FailingSource& k : cases) {
    SCOPED_TRACE(k.source);
    Session s;
    s.compile(k.source, k.name);
    EXPECT_EQ(s.exitCode, 2);
    ASSERT_FALSE(s.messages().empty());
    EXPECT_EQ(s.messages().back(), k.message);
  }
}

}  // namespace orc::parse_test
