// bench_runner REPEAT LIST -- COMMAND ARGUMENTS...
// Runs COMMAND once for every name in the file LIST (one a line), REPEAT
// times over, one child at a time, each started the same way; "{}" in an
// argument stands for the name. Prints the wall time of all runs, the time
// per run and the largest peak resident set of any child. The children's
// output is discarded; a child that cannot run is counted and reported.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string substitute(const std::string& argument, const std::string& name) {
  std::string out = argument;
  for (size_t at = out.find("{}"); at != std::string::npos; at = out.find("{}", at + name.size()))
    out.replace(at, 2, name);
  return out;
}

// Starts the command for `name` and waits for it; returns false when it
// could not be started or was killed (an exit code of its own, such as that
// of a compile with errors, is part of what is measured).
bool runOne(const std::vector<std::string>& command, const std::string& name, long& peakKb) {
  std::vector<std::string> arguments;
  for (const std::string& a : command) arguments.push_back(substitute(a, name));
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A plain fork, not a shared-memory spawn: the kernel counts the memory
  // a child used before its exec in its peak, and a forked child has used
  // next to none of its own.
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int sink = ::open("/dev/null", O_WRONLY);
    ::dup2(sink, 1);
    ::dup2(sink, 2);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  if (usage.ru_maxrss > peakKb) peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fputs("usage: bench_runner REPEAT LIST -- COMMAND ARGUMENTS...\n", stderr);
    return 2;
  }
  long repeat = std::strtol(argv[1], nullptr, 10);
  std::vector<std::string> names;
  std::ifstream list(argv[2]);
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) names.push_back(line);
  std::vector<std::string> command(argv + 4, argv + argc);
  long peakKb = 0, runs = 0, failures = 0;
  double start = seconds();
  for (long r = 0; r < repeat; ++r)
    for (const std::string& name : names) {
      failures += runOne(command, name, peakKb) ? 0 : 1;
      ++runs;
    }
  double total = seconds() - start;
  std::printf("runs %ld  total %.3f s  per run %.3f ms  peak RSS %ld KB  failures %ld\n", runs, total,
              runs > 0 ? total * 1000.0 / static_cast<double>(runs) : 0.0, peakKb, failures);
  return failures == 0 ? 0 : 1;
}
