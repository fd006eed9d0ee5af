#pragma once
// A fresh compiler on the memory platform: quiet, with the whole code buffer
// allocated as a compile has it. Every unit-test fixture that compiles or
// emits starts from one; sources are added to `platform` as files.
#include <memory>

#include "compiler.h"
#include "support/memory_platform.h"

namespace orc {

struct FreshCompiler {
  MemoryPlatform platform;
  std::unique_ptr<Compiler> owner = std::make_unique<Compiler>(platform);  // large: on the heap
  Compiler& c = *owner;

  FreshCompiler() {
    c.options.quiet = true;
    c.code.bytes.assign(kCodeBufferSize, 0);
    c.code.codeCapacity = kCodeBufferSize;
  }
  FreshCompiler(const FreshCompiler&) = delete;
  FreshCompiler& operator=(const FreshCompiler&) = delete;
};

}  // namespace orc
