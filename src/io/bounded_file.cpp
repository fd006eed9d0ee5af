#include "io/bounded_file.h"

#include "platform/platform.h"

namespace orc {
namespace {

constexpr size_t kReadChunk = 65536;

// Why `path`, which could not be opened for reading, cannot be read.
BoundedRead whyNotOpened(Platform& platform, const std::string& path) {
  if (platform.isDirectory(path)) return BoundedRead::folder;
  FindEntry entry;
  if (platform.findExact(path, entry) && entry.isSpecial) return BoundedRead::special;
  return platform.pathExists(path) ? BoundedRead::failed : BoundedRead::missing;
}

// Reads from the open `handle` to the end; a file that grows past `limit`
// while it is read is too large as well.
BoundedRead readToEnd(Platform& platform, int handle, size_t limit, std::vector<uint8_t>& bytes) {
  long size = platform.fileSize(handle);
  if (size < 0 || platform.seekFile(handle, 0) != 0) return BoundedRead::failed;
  if (static_cast<unsigned long>(size) > limit) return BoundedRead::tooLarge;
  bytes.resize(static_cast<size_t>(size));
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > limit) return BoundedRead::tooLarge;
      bytes.resize(done + kReadChunk);  // room to see whether it ends here
    }
    long got = platform.readFile(handle, bytes.data() + done, bytes.size() - done);
    if (got < 0) return BoundedRead::failed;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return done > limit ? BoundedRead::tooLarge : BoundedRead::read;
}

}  // namespace

BoundedRead readBoundedFile(Platform& platform, const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  int handle = platform.openFile(path, 'r');
  if (handle < 0) return whyNotOpened(platform, path);
  BoundedRead result = readToEnd(platform, handle, limit, bytes);
  platform.closeFile(handle);
  if (result != BoundedRead::read) bytes.clear();
  return result;
}

std::string boundedReadProblem(BoundedRead result, size_t limit) {
  switch (result) {
    case BoundedRead::read: return {};
    case BoundedRead::missing: return "no such file";
    case BoundedRead::folder: return "it is a folder";
    case BoundedRead::special: return "not a regular file (a device, a pipe or a socket)";
    case BoundedRead::tooLarge: return "larger than " + std::to_string(limit) + " bytes";
    case BoundedRead::failed: break;
  }
  return "it cannot be opened or read";
}

}  // namespace orc
