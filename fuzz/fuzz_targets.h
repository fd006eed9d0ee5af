#pragma once
// The fuzz targets' bodies, shared by the fuzzers (fuzz/*_fuzzer.cpp) and by
// the ordinary tests, which replay the seeds and every input that ever made
// one of them crash or hang (fuzz/regressions/<target>/).
#include <cstddef>
#include <cstdint>

namespace orc {

// Compiles the bytes as a source on the memory platform, once plainly and
// once with a map and debugger information, and checks that both runs end
// with an exit code of 0, 1 or 2 and that every compiled file written is
// one the inspector lists without error. Returns that code of the second run.
int fuzzCompile(const uint8_t* data, size_t size);
// Takes the bytes apart as a compiled macro file.
int fuzzDump(const uint8_t* data, size_t size);
// Runs the bytes as a compiled macro file, as orcrun does, with a script
// of answers, two buffers and a sandbox in memory, and with limits of
// steps, time and buffer size that keep one run short and small; checks
// that it ends with orcrun's codes.
int fuzzRun(const uint8_t* data, size_t size);
// Feeds the bytes to the language server as the stream of an editor that has
// started it and opened a document; checks that every message it sends is a
// JSON-RPC object. Returns the number of messages it sent.
int fuzzServer(const uint8_t* data, size_t size);

}  // namespace orc
