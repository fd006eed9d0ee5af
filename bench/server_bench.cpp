// The language server's benchmark, run by hand through bench/run.sh
// --server: orcls started on pipes as an editor starts it, timed from the
// moment a message is written until its answer has been read.
//   bench_server ORCLS [--quick]
// 1. a 203 KB source: change -> published diagnostics, hover and definition
//    answers (median and worst of the repeats);
// 2. 50 open documents of 20 KB: the server's peak memory (VmHWM).
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "source_generator.h"

namespace {

using Clock = std::chrono::steady_clock;

// A JSON string literal of `text`.
std::string quoted(const std::string& text) {
  // Only quotes, backslashes and line feeds are escaped, so a"b becomes "a\"b"; other characters
  // pass through unchanged.
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\', out += ch;
    else if (ch == '\n') out += "\\n";
    else out += ch;
  }
  return out + "\"";
}

// Owns one server process and the two pipe ends that reach it. Requests go out through send,
// waitFor consumes the replies in order, and finish must come last because it ends the process and
// collects its status.
class Server {
 public:
  explicit Server(const char* binary) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) std::exit(2);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(binary, binary, static_cast<char*>(nullptr));
      // Reached only when execl fails. _Exit skips the exit handlers and stdio buffers the child
      // inherited, so no pending parent output is printed twice.
      std::_Exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent has closed its copy of the write end of the server's output, so a read returns 0
    // once the server ends; waitFor depends on that to avoid blocking forever.
    to_ = in[1];
    from_ = out[0];
  }
  void send(const std::string& body) {
    // The length counts the bytes of the body alone, not the header or the blank line.
    std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    for (size_t at = 0; at < message.size();) {
      // A pipe may accept only part of a large message, so the loop resumes at the first unwritten
      // byte.
      ssize_t written = ::write(to_, message.data() + at, message.size() - at);
      if (written <= 0) std::exit(3);
      at += static_cast<size_t>(written);
    }
  }
  // Reads messages until one contains `needle`.
  void waitFor(const std::string& needle) {
    for (;;) {
      size_t end = buffer_.find("\r\n\r\n");
      if (end != std::string::npos) {
        // The 16 skips "Content-Length: " itself, and stoul stops at the carriage return after the
        // digits.
        size_t length = std::stoul(buffer_.substr(buffer_.rfind("Content-Length: ", end) + 16));
        // The 4 is the blank line's "\r\n\r\n". A body that is still incomplete falls through to
        // another read.
        if (buffer_.size() >= end + 4 + length) {
          std::string body = buffer_.substr(end + 4, length);
          // Bytes after this message stay in the buffer for the next pass or the next call.
          // Messages without the needle are dropped, so a later waitFor can't find them.
          buffer_.erase(0, end + 4 + length);
          if (body.find(needle) != std::string::npos) return;
          // Looks in the buffer again before reading, because one read may bring several messages
          // and another could block.
          continue;
        }
      }
      char chunk[65536];
      ssize_t got = ::read(from_, chunk, sizeof chunk);
      if (got <= 0) {
        std::fprintf(stderr, "orcls ended while waiting for %s\n", needle.c_str());
        std::exit(4);
      }
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }
  // The peak resident memory of the server, in KB.
  long peakKilobytes() const {
    // The entry under /proc has to be read while the server lives, hence before finish.
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
  }
  int finish() {
    send(R"({"jsonrpc":"2.0","id":999999,"method":"shutdown"})");
    // The shutdown answer is awaited before exit is sent; the id lies far above those timeRequests
    // hands out.
    waitFor("\"id\":999999");
    send(R"({"jsonrpc":"2.0","method":"exit"})");
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // A server killed by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
};

double milliseconds(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Takes the times by value because it sorts them; there must be at least one. With 50 samples the
// median is index 25, the upper of the middle two; with 2 it equals the worst.
void report(const char* what, std::vector<double> times, double target) {
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2], worst = times.back();
  std::printf("%-44s median %7.2f ms  worst %7.2f ms  target %5.1f ms  %s\n", what, median, worst, target,
              median <= target ? "met" : "missed");
}

std::string uriOf(int n) { return "file:///bench/doc" + std::to_string(n) + ".s"; }

void open(Server& server, int n, const std::string& text) {
  server.send(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uriOf(n) +
              R"(","languageId":"ormal","version":1,"text":)" + quoted(text) + "}}}");
}

// The 0-based line and column of the `occurrence`th `needle` in `text`.
std::pair<int, int> positionOf(const std::string& text, const std::string& needle, int occurrence) {
  size_t at = 0;
  for (int i = 0; i <= occurrence; ++i) at = text.find(needle, i == 0 ? 0 : at + 1);
  int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  size_t lineStart = text.rfind('\n', at);
  // The last + 1 points one character into the needle, inside the name: a match at offset 10 after
  // a newline at offset 5 gives 10 - 6 + 1 = 5.
  return {line, static_cast<int>(at - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1};
}

// The caller's id carries on across calls, so no answer can be taken for that of an earlier
// request.
std::vector<double> timeRequests(Server& server, const char* method, std::pair<int, int> at, int repeats, int& id) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    // The closing comma keeps id 1 from matching 10 or 100.
    std::string tag = "\"id\":" + std::to_string(++id) + ",";
    auto start = Clock::now();
    server.send(R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":")" + method +
                R"(","params":{"textDocument":{"uri":")" + uriOf(0) + R"("},"position":{"line":)" +
                std::to_string(at.first) + R"(,"character":)" + std::to_string(at.second) + "}}}");
    server.waitFor(tag);
    times.push_back(milliseconds(start));
  }
  return times;
}

const char* kInitialize = R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})";

void largeSource(const char* binary, int repeats) {
  Server server(binary);
  server.send(kInitialize);
  server.waitFor("\"id\":0,");
  std::string text = orc::bench::generateSource(orc::bench::kLargeSource, 1);
  open(server, 0, text);
  // Uses up the diagnostics of the opening, which would otherwise end the first timed change too
  // early.
  server.waitFor("publishDiagnostics");
  std::vector<double> changes;
  for (int i = 0; i < repeats; ++i) {
    // Each change starts from the original text, so the source doesn't grow with the repeats.
    std::string changed = text + "// change " + std::to_string(i) + "\n";
    auto start = Clock::now();
    // The version starts at 2 because open sent 1. Quoting the whole text falls within the
    // measured time.
    server.send(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + uriOf(0) +
                R"(","version":)" + std::to_string(i + 2) + R"(},"contentChanges":[{"text":)" + quoted(changed) + "}]}}");
    server.waitFor("publishDiagnostics");
    changes.push_back(milliseconds(start));
  }
  std::printf("source: %zu bytes, %d repeats\n", text.size(), repeats);
  report("change -> published diagnostics", changes, 15);
  int id = 0;
  auto call = positionOf(text, "Count0(", 1);  // a call of the first procedure
  report("hover on a procedure call", timeRequests(server, "textDocument/hover", call, repeats, id), 5);
  report("definition of a procedure call", timeRequests(server, "textDocument/definition", call, repeats, id), 5);
  auto builtIn = positionOf(text, "Length(", 0);
  report("hover on a built-in command", timeRequests(server, "textDocument/hover", builtIn, repeats, id), 5);
  std::printf("peak memory with the 203 KB source open: %ld KB\n", server.peakKilobytes());
  server.finish();
}

void manyDocuments(const char* binary, int documents) {
  Server server(binary);
  server.send(kInitialize);
  server.waitFor("\"id\":0,");
  for (int n = 0; n < documents; ++n) {
    // A different seed for each document keeps their texts from being identical.
    open(server, n, orc::bench::generateSource(orc::bench::kSmallSource, static_cast<uint32_t>(n + 1)));
    server.waitFor(uriOf(n) + "\"");
  }
  long peak = server.peakKilobytes();
  std::printf("peak memory with %d open documents of 20 KB: %ld KB (%.1f MB)  target 24 MB  %s\n", documents, peak,
              peak / 1024.0, peak <= 24 * 1024 ? "met" : "missed");
  server.finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_server ORCLS [--quick]\n");
    return 2;
  }
  // The quick form takes 2 repeats and 3 documents. A missed target is only printed and doesn't
  // change the exit code.
  bool quick = argc > 2 && std::string(argv[2]) == "--quick";
  largeSource(argv[1], quick ? 2 : 50);
  manyDocuments(argv[1], quick ? 3 : 50);
  return 0;
}
