// orcrun on damaged files: compiled macros of the run goldens, mutated
// (bytes changed, runs of bytes overwritten, cut short, a byte inserted),
// must run to one of the three outcomes (finished, fault, not simulated)
// within their step limit, never crash or hang. Under the sanitizers this
// also finds every read or write outside a buffer. The count is small for
// the suite; ORC_FUZZ_MUTATIONS sets it for long runs by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "support/golden_run.h"
#include "support/run_compiler.h"

namespace orc {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultMutations = 400;

// The compiled files of the run goldens, compiled in memory.
std::vector<std::string> compiledSeeds() {
  std::vector<std::string> seeds;
  for (const auto& entry : fs::directory_iterator(fs::path(ORC_SOURCE_DIR) / "tests" / "golden" / "run")) {
    std::string ext = entry.path().extension().string();
    if (ext != ".s" && ext != ".si") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    MemoryPlatform platform;
    std::string name = entry.path().filename().string();
    platform.addFile("/work/" + name, text.str());
    runOrc(platform, {"-q", name});
    std::string mac = "/work/" + entry.path().stem().string() + ".mac";
    if (platform.hasFile(mac)) seeds.push_back(platform.fileContents(mac));
  }
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

void mutate(std::mt19937& random, std::string& bytes) {
  auto at = [&]() { return bytes.empty() ? 0 : random() % bytes.size(); };
  switch (random() % 5) {
    case 0: if (!bytes.empty()) bytes[at()] = static_cast<char>(random()); break;
    case 1: if (!bytes.empty()) bytes[at()] ^= static_cast<char>(1u << (random() % 8)); break;
    case 2: bytes.resize(at()); break;
    case 3: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at()), static_cast<char>(random())); break;
    default:
      for (size_t n = random() % 8, from = at(); n > 0 && from < bytes.size(); --n, ++from)
        bytes[from] = static_cast<char>(random());
  }
}

TEST(RunFuzz, MutatedFilesEndInAKnownWay) {
  std::vector<std::string> seeds = compiledSeeds();
  ASSERT_FALSE(seeds.empty());
  const char* count = std::getenv("ORC_FUZZ_MUTATIONS");
  int mutations = count != nullptr ? std::atoi(count) : kDefaultMutations;
  std::mt19937 random(12345);
  RunOptions options;
  options.maxSteps = 200000;
  options.text = "one\ntwo\nthree\n";
  for (int i = 0; i < mutations; ++i) {
    std::string bytes = seeds[static_cast<size_t>(i) % seeds.size()];
    for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) mutate(random, bytes);
    RunOutcome outcome = runCompiled(bytes, options);
    ASSERT_TRUE(outcome.exitCode == kRunFinished || outcome.exitCode == kRunFault ||
                outcome.exitCode == kRunNotSimulated)
        << "mutation " << i << " exit " << outcome.exitCode;
    if (outcome.exitCode != kRunFinished) {
      ASSERT_FALSE(outcome.error.empty()) << "mutation " << i;
    }
  }
}

}  // namespace
}  // namespace orc
