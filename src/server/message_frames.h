#pragma once
// The framing of the language server protocol: each message is a header
// ("Content-Length: N", lines ending in CR LF, a blank line) and N bytes of
// JSON. The reader takes bytes as they come and hands out whole bodies.
#include <cstddef>
#include <string>
#include <string_view>

namespace orc {

// A body larger than this is refused: no editor sends a source that size,
// and a bad header must not make the server reserve gigabytes.
inline constexpr size_t kMaxBodyBytes = 64u << 20;
// A header that runs longer than this without its blank line is garbage.
inline constexpr size_t kMaxHeaderBytes = 8192;

enum class FrameResult { message, needMore, malformed };

class FrameReader {
 public:
  void feed(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole body into `body`; needMore until one has arrived;
  // malformed for a header without a usable Content-Length (its bytes are
  // dropped, so the next call goes on after it).
  FrameResult next(std::string& body);
  bool empty() const { return buffer_.empty(); }

 private:
  std::string buffer_;
  size_t pendingLength_ = 0;  // the body length once its header is read
  bool haveHeader_ = false;
};

// A body with its header, ready to write.
std::string frameMessage(std::string_view body);

}  // namespace orc
