// orcls: the Ormal language server. Speaks the language server protocol
// on standard input and output; see docs/man/orcls.1.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "build_info.h"
#include "server/language_server.h"
#include "server/message_frames.h"

namespace {

constexpr const char* kUsage =
    "Usage: orcls [--help] [--version]\n"
    "The Ormal language server: started by an editor, it speaks the language\n"
    "server protocol on standard input and output. Options of the compile come\n"
    "from the editor's initializationOptions and from orcls.json in the\n"
    "workspace root (see orcls(1)).\n";

// Writes all of `bytes` to standard output; false once the editor is gone.
bool writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool flushOutput(orc::LanguageServer& server) {
  for (const std::string& body : server.takeOutput())
    if (!writeAll(orc::frameMessage(body))) return false;
  return true;
}

// Waits up to `milliseconds` (-1: without end) for input; false on timeout.
bool inputArrives(int milliseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&input, 1, milliseconds)) < 0 && errno == EINTR) {
  }
  return ready != 0;
}

// Reads what standard input holds into the framing; false at its end.
bool readInput(orc::FrameReader& frames) {
  char chunk[65536];
  ssize_t got;
  while ((got = ::read(STDIN_FILENO, chunk, sizeof chunk)) < 0 && errno == EINTR) {
  }
  if (got <= 0) return false;
  frames.feed(std::string_view(chunk, static_cast<size_t>(got)));
  return true;
}

// Hands every whole message to the server.
void deliver(orc::FrameReader& frames, orc::LanguageServer& server) {
  std::string body;
  for (orc::FrameResult result; (result = frames.next(body)) != orc::FrameResult::needMore;) {
    if (result == orc::FrameResult::malformed) server.receiveMalformed();
    else server.receive(body);
    if (server.exitRequested()) return;
  }
}

// The loop: changes wait for a pause of the debounce time before their
// compile, so a burst of keystrokes costs one compile of the newest text.
int serve(orc::Platform& disk) {
  orc::LanguageServer server(disk);
  orc::FrameReader frames;
  while (!server.exitRequested()) {
    int wait = server.hasPendingWork() ? server.debounceMilliseconds() : -1;
    if (!inputArrives(wait)) {
      server.runPendingWork();
    } else if (!readInput(frames)) {
      return 1;  // the editor went away without an exit
    } else {
      deliver(frames, server);
    }
    if (!flushOutput(server)) return 1;
  }
  return server.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("orcls %s (built %s)\n", orc::kBuildTag, orc::kBuildDate);
      return 0;
    }
    if (argument != "--stdio") {
      std::fprintf(stderr, "orcls: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  std::signal(SIGPIPE, SIG_IGN);  // a vanished editor shows as a failed write
  std::unique_ptr<orc::Platform> disk = orc::makeSystemPlatform();
  return serve(*disk);
}
