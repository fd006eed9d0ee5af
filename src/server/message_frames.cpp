/*
 * Cuts incoming bytes into message bodies and puts the header on outgoing ones. FrameReader::next
 * works in two steps on one buffer: it takes a whole header off the front and remembers the
 * length, then waits for that many bytes. Either step can stop with needMore, so the caller feeds
 * bytes and calls next until it gets that answer.
 */
#include "server/message_frames.h"

#include <charconv>

#include "platform/paths.h"

namespace orc {
namespace {

// The value of Content-Length in a header block, or npos when it is missing,
// not a number or too large.
size_t contentLength(std::string_view header) {
  constexpr std::string_view kName = "content-length:";
  size_t length = std::string_view::npos;
  while (!header.empty()) {
    size_t end = header.find("\r\n");
    std::string_view line = header.substr(0, end);
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 2);
    if (line.size() < kName.size() || !equalsNoCase(line.substr(0, kName.size()), kName)) continue;
    std::string_view value = line.substr(kName.size());
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    size_t parsed = 0;
    auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc() || rest != value.data() + value.size() || parsed > kMaxBodyBytes) return std::string_view::npos;
    // The scan goes on, so of two valid lengths the last one counts, while an unusable one ends it
    // at once.
    length = parsed;
  }
  return length;
}

}  // namespace

FrameResult FrameReader::next(std::string& body) {
  if (!haveHeader_) {
    size_t end = buffer_.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (buffer_.size() <= kMaxHeaderBytes) return FrameResult::needMore;
      buffer_.clear();
      return FrameResult::malformed;
    }
    // The view points into buffer_, so the length has to be read before the header is erased.
    size_t length = contentLength(std::string_view(buffer_).substr(0, end));
    buffer_.erase(0, end + 4);
    if (length == std::string_view::npos) return FrameResult::malformed;
    pendingLength_ = length;
    haveHeader_ = true;
  }
  // A length of 0 passes at once and gives an empty body.
  if (buffer_.size() < pendingLength_) return FrameResult::needMore;
  body.assign(buffer_, 0, pendingLength_);
  buffer_.erase(0, pendingLength_);
  haveHeader_ = false;
  return FrameResult::message;
}

std::string frameMessage(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

}  // namespace orc
