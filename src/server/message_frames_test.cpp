/*
 * Tests three helpers of the server: message framing, the conversion of columns and offsets by
 * LineIndex, and the mapping between paths and file URIs. The framing tests go through bodiesOf,
 * which feeds a stream in pieces and drains the reader after each one. The other tests call their
 * functions directly and compare the results with fixed values.
 */
#include "server/message_frames.h"

#include <gtest/gtest.h>

#include "server/text_positions.h"
#include "server/uri.h"

namespace orc {
namespace {

// The bodies and faults a byte stream yields, fed in pieces of `piece` bytes.
std::vector<std::string> bodiesOf(std::string_view stream, size_t piece) {
  FrameReader reader;
  std::vector<std::string> out;
  std::string body;
  for (size_t at = 0; at < stream.size(); at += piece) {
    reader.feed(stream.substr(at, piece));
    // One piece can complete several messages, so the reader is drained until it needs more. A
    // malformed header doesn't end the loop, as its bytes are already gone.
    for (FrameResult result; (result = reader.next(body)) != FrameResult::needMore;)
      out.push_back(result == FrameResult::message ? body : "<malformed>");
  }
  return out;
}

TEST(MessageFrames, BodiesAreCutByTheirLengthHoweverTheBytesArrive) {
  // The middle message has a lower-case name and a second header line, and the last one has an
  // empty body.
  std::string stream = frameMessage("{\"a\":1}") + "content-length: 2\r\nContent-Type: x\r\n\r\n{}" + frameMessage("");
  // Pieces of 1 byte split even the blank line that ends a header; 1000 holds the whole stream.
  for (size_t piece : {1, 3, 7, 1000})
    EXPECT_EQ(bodiesOf(stream, piece), (std::vector<std::string>{"{\"a\":1}", "{}", ""})) << piece;
}

TEST(MessageFrames, HeadersWithoutAUsableLengthAreSkipped) {
  struct Case {
    std::string stream;
    std::vector<std::string> bodies;
  } cases[] = {
      {"Content-Type: x\r\n\r\n" + frameMessage("{}"), {"<malformed>", "{}"}},
      {"Content-Length: 12x\r\n\r\n" + frameMessage("{}"), {"<malformed>", "{}"}},
      {"Content-Length: 99999999999999999999\r\n\r\n" + frameMessage("{}"), {"<malformed>", "{}"}},
      {"Content-Length: " + std::to_string(kMaxBodyBytes + 1) + "\r\n\r\n", {"<malformed>"}},
      {std::string(kMaxHeaderBytes + 1, 'x'), {"<malformed>"}},
  };
  // The run of x is 8193 bytes: after two pieces of 4096 it is still within the limit, and the
  // last byte makes it malformed.
  for (const Case& c : cases) EXPECT_EQ(bodiesOf(c.stream, 4096), c.bodies) << c.stream.substr(0, 40);
}

TEST(TextPositions, ColumnsConvertBetweenBytesAndUtf16Units) {
  // "aé😀b": a (1 byte), é (2 bytes, 1 unit), 😀 (4 bytes, 2 units), b.
  std::string text = "x\r\naé\xF0\x9F\x98\x80" "b\nlast";
  LineIndex units(text, true, false);
  LineIndex bytes(text, true, true);
  struct Case {
    int column, units, bytes;
  } cases[] = {{1, 0, 0}, {2, 1, 1}, {4, 2, 3}, {8, 4, 7}, {9, 5, 8}};
  // Columns count bytes from 1, editor characters from 0. The b is at column 8, after 1 + 2 + 4
  // bytes, which is 4 units or 7 bytes.
  for (const Case& c : cases) {
    EXPECT_EQ(units.toEditor(2, c.column).character, c.units) << c.column;
    EXPECT_EQ(units.toColumn({1, c.units}), c.column) << c.column;
    EXPECT_EQ(bytes.toEditor(2, c.column).character, c.bytes) << c.column;
  }
  EXPECT_EQ(units.lineCount(), 3);
  EXPECT_EQ(units.lineText(2), "last");
  // Two characters into "last", which has 4 bytes and ends the text.
  EXPECT_EQ(units.toOffset({2, 2}), text.size() - 2);
  EXPECT_EQ(units.toColumn({1, 99}), 9);  // clamped to the line's end
}

TEST(Uris, FileUrisAndPathsRoundTrip) {
  for (const char* path : {"/w/main.s", "/a b/100%/é.si", "/w/[x]#y?.s"}) EXPECT_EQ(pathOfUri(uriOfPath(path)), path);
  EXPECT_EQ(uriOfPath("/a b/x.s"), "file:///a%20b/x.s");
  EXPECT_EQ(pathOfUri("file://localhost/w/x.s"), "/w/x.s");
  EXPECT_EQ(pathOfUri("http://w/x.s"), "");
  EXPECT_EQ(pathOfUri("file:///w/%00.s"), "");
}

}  // namespace
}  // namespace orc
