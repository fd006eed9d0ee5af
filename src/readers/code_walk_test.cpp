#include "readers/code_walk.h"

#include <gtest/gtest.h>

#include <vector>

namespace orc {
namespace {

// Main at 0 hands the address 12 to Hook(1, ...); what lies at 12 decides
// whether it is a body.
std::vector<uint8_t> hookCode(std::initializer_list<uint8_t> at12) {
  std::vector<uint8_t> code = {0xA5, 0x9F,              // LDLIT1, PUSHINT
                               0xA7, 12, 0, 0x9F,       // LDLITINT 12, PUSHINT
                               0xFB, 0x72,              // BUILTINPAGE Hook
                               0x97,                    // RET
                               0x00, 0x00, 0x00};       // a global integer 0
  for (uint8_t b : at12) code.push_back(b);
  return code;
}

std::vector<uint32_t> startsOf(const CodeWalk& w) {
  std::vector<uint32_t> starts;
  for (size_t at = 0; at < w.code.size(); ++at)
    if (instructionStartsAt(w, at)) starts.push_back(static_cast<uint32_t>(at));
  return starts;
}

// An address handed to a command as a procedure is a body only when it
// walks cleanly; otherwise nothing of it is taken for code.
TEST(CodeWalk, AProcedureHandedToHookIsABodyOnlyWhereABodyIs) {
  std::vector<uint8_t> body = hookCode({0xBA, 1, 0, 'x', 0xF8, 0xC3, 0x97});  // Message("x")
  CodeWalk good(body);
  followBody(good, 0);
  EXPECT_EQ(good.bodies.count(12), 1u);
  EXPECT_EQ(startsOf(good), (std::vector<uint32_t>{0, 1, 2, 5, 6, 8, 12, 16, 18}));

  std::vector<uint8_t> data = hookCode({0xFF, 0xFF, 0x05, 0x00});  // no instruction at 12
  CodeWalk bad(data);
  followBody(bad, 0);
  EXPECT_EQ(bad.bodies.count(12), 0u);
  EXPECT_EQ(startsOf(bad), (std::vector<uint32_t>{0, 1, 2, 5, 6, 8}));
}

// Unreached bytes become bodies only when they tile exactly into bodies;
// global data (a zero byte, a length word) never does.
TEST(CodeWalk, UnreferencedBodiesAreTakenOnlyWhenTheyTileTheGap) {
  struct Case {
    const char* name;
    std::vector<uint8_t> gap;         // the bytes after Main's RET
    std::vector<uint32_t> bodies;     // the named bodies adopted
  } cases[] = {
      {"two bodies", {0x97, 0xBA, 0, 0, 0x97}, {1, 2}},
      {"a body with code that never runs", {0xD1, 0x01, 0x68, 0x97}, {1}},
      {"an integer global", {0x05, 0x00, 0x00, 0x00}, {}},
      {"a body, then a global", {0x97, 0x05, 0x00, 0x00, 0x00}, {}},
      {"a string global", {0x03, 0x00, 'a', 'b', 'c'}, {}},
      {"a RET-valued integer", {0x97, 0x00, 0x00, 0x00}, {}},
  };
  for (const Case& test : cases) {
    std::vector<uint8_t> code{0x97};
    code.insert(code.end(), test.gap.begin(), test.gap.end());
    CodeWalk w(code);
    followBody(w, 0);
    EXPECT_EQ(adoptUnreferencedBodies(w), test.bodies) << test.name;
    if (test.bodies.empty()) {
      EXPECT_EQ(startsOf(w), (std::vector<uint32_t>{0})) << test.name;
    }
  }
}

}  // namespace
}  // namespace orc
