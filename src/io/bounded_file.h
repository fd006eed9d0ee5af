#pragma once
// Reading a whole file that a tool is given by name (a compiled macro, a
// text to run it on): only a regular file of at most a stated size is read,
// so that a folder, a device such as /dev/zero, a pipe that never ends or a
// file far larger than any the compiler writes gets a clear answer instead
// of a hang or an exhausted memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

class Platform;

enum class BoundedRead { read, missing, folder, special, tooLarge, failed };

// Reads the regular file `path` into `bytes` when it holds at most `limit`
// bytes; otherwise `bytes` is left empty and the result says why.
BoundedRead readBoundedFile(Platform& platform, const std::string& path, size_t limit, std::vector<uint8_t>& bytes);
// What went wrong, for the line "cannot read 'NAME': <problem>"; empty for `read`.
std::string boundedReadProblem(BoundedRead result, size_t limit);

}  // namespace orc
