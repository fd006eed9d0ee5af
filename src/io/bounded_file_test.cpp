/*
 * Runs readBoundedFile against an in-memory platform, first over each kind of path and size limit,
 * then with single operations made to fail. Both tests hold it to the rule that the buffer has
 * contents only when the result is read.
 */
#include "io/bounded_file.h"

#include <gtest/gtest.h>

#include "support/memory_platform.h"

namespace orc {
namespace {

TEST(BoundedFile, ReadsOnlyRegularFilesUpToTheLimit) {
  MemoryPlatform platform;
  platform.addFile("ten.mac", "0123456789");
  platform.addFile("empty.mac", "");
  platform.addDirectory("dir.mac");
  platform.addSpecialFile("/dev/zero");
  struct Case {
    const char* path;
    size_t limit;
    BoundedRead result;
    const char* problem;
  };
  // The ten-byte file passes at limit 10, where one more read finds the end, and is refused at 9
  // by its size before any read. Folder and special are answers given only after the open has
  // failed.
  const Case cases[] = {
      {"ten.mac", 10, BoundedRead::read, ""},
      {"TEN.MAC", 10, BoundedRead::read, ""},  // found in its letter case as every input is
      {"empty.mac", 0, BoundedRead::read, ""},
      {"ten.mac", 9, BoundedRead::tooLarge, "larger than 9 bytes"},
      {"missing.mac", 10, BoundedRead::missing, "no such file"},
      {"dir.mac", 10, BoundedRead::folder, "it is a folder"},
      {"/dev/zero", 10, BoundedRead::special, "not a regular file (a device, a pipe or a socket)"},
  };
  for (const Case& test : cases) {
    // Stale bytes show that the buffer is replaced on success and emptied on failure.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(readBoundedFile(platform, test.path, test.limit, bytes), test.result) << test.path;
    EXPECT_EQ(boundedReadProblem(test.result, test.limit), test.problem) << test.path;
    std::string expected = test.result == BoundedRead::read ? platform.fileContents(test.path) : "";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected) << test.path;
  }
}

TEST(BoundedFile, ReadFailuresLeaveNothingRead) {
  using Operation = MemoryPlatform::Operation;
  for (Operation failing : {Operation::open, Operation::seek, Operation::read}) {
    MemoryPlatform platform;
    platform.addFile("a.mac", std::string(100000, 'x'));  // more than one read
    // Open and seek are called once, so their call 0 fails; the read fails at call 1, after
    // earlier bytes have arrived that must be dropped.
    platform.failCall[failing] = failing == Operation::read ? 1 : 0;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(readBoundedFile(platform, "a.mac", 1 << 20, bytes), BoundedRead::failed);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(boundedReadProblem(BoundedRead::failed, 0), "it cannot be opened or read");
  }
  MemoryPlatform platform;  // a short read is no failure: the rest follows
  platform.addFile("a.mac", std::string(100000, 'x'));
  platform.failAlways.insert(Operation::shortRead);
  std::vector<uint8_t> bytes;
  // The limit equals the size, so the pieces must add up to exactly 100,000 without counting as
  // too large.
  EXPECT_EQ(readBoundedFile(platform, "a.mac", 100000, bytes), BoundedRead::read);
  EXPECT_EQ(bytes.size(), 100000u);
}

}  // namespace
}  // namespace orc
