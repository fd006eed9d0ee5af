// bench_copy [--sync] NAME.s: reads the source and writes its bytes to
// NAME.mac, the least a compile of it can do; linked as the compiler is, it
// is the floor the batch benchmark compares the compiler with. With --sync
// it writes the way the compiler writes an output: into a new work file
// beside the target, flushed to the disk, renamed over the target, and the
// folder flushed after the rename.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool copyBytes(int in, int to) {
  static char buffer[16384];
  for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) > 0;)
    if (::write(to, buffer, static_cast<size_t>(got)) != got) return false;
  return true;
}

// The folder part of `path` ("." for none), flushed so that a rename in it lasts.
bool syncFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (handle < 0) return false;
  bool synced = ::fsync(handle) == 0;
  return ::close(handle) == 0 && synced;
}

}  // namespace

int main(int argc, char** argv) {
  bool sync = argc == 3 && std::strcmp(argv[1], "--sync") == 0;
  if (argc != 2 && !sync) return 2;
  const char* source = argv[argc - 1];
  std::string out = source;
  size_t dot = out.rfind('.');
  if (dot != std::string::npos) out.erase(dot);
  out += ".mac";
  std::string work = out;
  if (sync) {
    size_t slash = work.rfind('/');
    work.insert(slash == std::string::npos ? 0 : slash + 1, ".copy-" + std::to_string(::getpid()) + "-");
  }
  int in = ::open(source, O_RDONLY);
  int to = sync ? ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)
                : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || to < 0 || !copyBytes(in, to)) return 1;
  if (sync && ::fsync(to) != 0) return 1;
  if (::close(to) != 0 || ::close(in) != 0) return 1;
  if (sync && (std::rename(work.c_str(), out.c_str()) != 0 || !syncFolder(out))) return 1;
  return 0;
}
