// The POSIX implementation of the platform.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/child_spawner.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace orc {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string withSlashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// `path` with '/' for every '\\': the given string itself when it has none,
// otherwise `converted`, filled.
const std::string& slashed(const std::string& path, std::string& converted) {
  if (path.find('\\') == std::string::npos) return path;
  converted = withSlashes(path);
  return converted;
}

// The entry of `directory` whose name equals `name` without regard to case;
// the first in byte order when several do, empty when none does.
std::string caseBlindEntry(const std::string& directory, std::string_view name) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (equalsNoCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(dir);
  return best;
}

// The path as it is on disk: exact when it exists, otherwise each missing
// part replaced by its case-blind match, as the sources' home file system
// would find it. Unmatched names come back unchanged.
std::string resolveOnDisk(std::string_view given) {
  std::string path = withSlashes(given);
  if (path.empty() || exists(path)) return path;
  std::string resolved;
  size_t pos = 0;
  if (path[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    if (!part.empty()) {
      std::string candidate = resolved + part;
      if (!exists(candidate) && part != "." && part != "..") {
        std::string match = caseBlindEntry(resolved, part);
        if (match.empty()) return path;
        candidate = resolved + match;
      }
      resolved = candidate;
    }
    if (end < path.size()) resolved += '/';
    pos = end + 1;
  }
  return resolved;
}

// True for the errors of a path with a part that is not there (in this
// spelling), after which the spelling on disk is worth looking for.
bool missingPart(int error) { return error == ENOENT || error == ENOTDIR; }

// The fields of a broken-down time as the compiler keeps them.
LocalTime fromParts(const struct tm& parts) {
  LocalTime time;
  time.year = parts.tm_year + 1900;
  time.month = parts.tm_mon + 1;
  time.day = parts.tm_mday;
  time.hour = parts.tm_hour;
  time.minute = parts.tm_min;
  time.second = parts.tm_sec;
  return time;
}

class SystemPlatform final : public Platform {
 public:
  // A file-size limit (ulimit -f) would otherwise kill the run in the middle
  // of a write and leave the output half written; ignored, it makes the
  // write come back short, which the file table reports and cleans up.
  SystemPlatform() { std::signal(SIGXFSZ, SIG_IGN); }
  ~SystemPlatform() override {
    flushConsole();
    spawner_.reset();  // its threads may still use the null input
    if (nullInput_ >= 0) ::close(nullInput_);
  }

  int openFile(const std::string& path, char mode) override {
    int flags = O_RDONLY;
    if (mode == 'w') flags = O_RDWR | O_CREAT | O_TRUNC;
    else if (mode != 'r') flags = O_RDWR;
    // Opened without waiting (a FIFO would wait for its other end), then
    // refused unless it is a regular file: a folder or a device read as an
    // empty or endless source, and an output is erased when the run fails.
    // Reads and writes of a regular file never wait on this flag, so it
    // stays set. The name as given is tried first: the spelling on disk is
    // looked for only when some part of it is not there.
    flags |= O_CLOEXEC | O_NONBLOCK;
    std::string converted;
    const std::string& real = slashed(path, converted);
    int handle = ::open(real.c_str(), flags, 0666);
    if (handle < 0 && missingPart(errno)) {
      std::string resolved = mode == 'w' ? resolveForCreate(real) : resolveOnDisk(real);
      if (resolved != real) handle = ::open(resolved.c_str(), flags, 0666);
    }
    if (handle < 0) return -1;
    struct stat st;
    if (::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(handle);
      return -1;
    }
    return handle;
  }

  long readFile(int handle, uint8_t* data, size_t size) override {
    ssize_t got;
    do got = ::read(handle, data, size); while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
  }

  long writeFile(int handle, const uint8_t* data, size_t size) override {
    size_t done = 0;
    while (done < size) {
      ssize_t put = ::write(handle, data + done, size - done);
      if (put < 0 && errno == EINTR) continue;
      // A full disk or the size limit is a short write: the caller says "Disk full".
      if (put < 0 && (errno == ENOSPC || errno == EFBIG)) break;
      if (put < 0) return done == 0 ? -1 : static_cast<long>(done);
      if (put == 0) break;
      done += static_cast<size_t>(put);
    }
    return static_cast<long>(done);
  }

  long seekFile(int handle, long offset) override {
    return static_cast<long>(::lseek(handle, offset, SEEK_SET));
  }

  bool closeFile(int handle) override { return ::close(handle) == 0; }

  long fileSize(int handle) override { return static_cast<long>(::lseek(handle, 0, SEEK_END)); }

  bool placeOutput(const std::string& given, OutputPlace& place) override {
    std::string path = withSlashes(given);
    struct stat st;
    place.permissions = -1;
    if (::lstat(path.c_str(), &st) != 0) {
      // A new file: the folder keeps its spelling on disk.
      size_t cut = fileNamePos(path);
      place.path = cut == 0 ? path : resolveOnDisk(path.substr(0, cut)) + path.substr(cut);
      return true;
    }
    place.path = std::move(path);
    if (S_ISLNK(st.st_mode)) {
      // The file a link names is replaced, not the link; a link to nothing
      // gets its file, as an open for writing through it would make it.
      std::unique_ptr<char, decltype(&std::free)> real(::realpath(place.path.c_str(), nullptr), &std::free);
      if (real == nullptr) return linkedNewFile(place);
      if (::stat(real.get(), &st) != 0) return false;
      place.path = real.get();
    }
    if (!S_ISREG(st.st_mode)) return false;
    place.permissions = static_cast<int>(st.st_mode & 07777);
    return true;
  }

  int createWorkFile(const std::string& path, int permissions, bool& nameTaken) override {
    nameTaken = false;
    mode_t mode = permissions < 0 ? 0666 : static_cast<mode_t>(permissions);
    std::string converted;
    const std::string& real = slashed(path, converted);
    int handle = ::open(real.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (handle < 0) {
      nameTaken = errno == EEXIST;
      return -1;
    }
    // A run that removes the files of killed runs may have taken the lock
    // between the creation and this one, or removed the file already: the
    // name is then given up. A file system without locks is used unlocked.
    struct stat st;
    bool locked = ::flock(handle, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    if (!locked || ::fstat(handle, &st) != 0 || st.st_nlink == 0) {
      ::close(handle);
      nameTaken = true;
      return -1;
    }
    // The creation mask would take bits away from a copied set.
    if (permissions >= 0 && (st.st_mode & 07777) != mode && ::fchmod(handle, mode) != 0) {
      ::unlink(real.c_str());
      ::close(handle);
      return -1;
    }
    return handle;
  }

  // The folder's entries are read in large blocks straight from the system
  // and most names are dismissed by their first byte: a folder of thousands
  // of files costs the compile little.
  int removeAbandonedFiles(const std::string& folder, std::string_view prefix, std::string_view suffix) override {
    std::string path = withSlashes(folder);
    int dir = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    alignas(8) char block[32768];
    int removed = 0;
    for (ssize_t got; (got = ::getdents64(dir, block, sizeof block)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        uint16_t length;  // the entry's record length, read without taking the bytes for a struct
        std::memcpy(&length, block + at + offsetof(struct dirent64, d_reclen), sizeof length);
        const char* name = block + at + offsetof(struct dirent64, d_name);
        at += length;
        if (prefix.empty() || name[0] != prefix[0] || std::strncmp(name, prefix.data(), prefix.size()) != 0) continue;
        std::string_view whole = name;
        if (whole.size() >= prefix.size() + suffix.size() && whole.ends_with(suffix) &&
            !ownerRuns(whole.substr(prefix.size())) && removeUnlocked(path + std::string(whole)))
          ++removed;
      }
    }
    ::close(dir);
    return removed;
  }

  bool syncFile(int handle) override {
    int result;
    do result = ::fsync(handle); while (result != 0 && errno == EINTR);
    return result == 0;
  }

  bool syncFolder(const std::string& folder) override {
    std::string path = withSlashes(folder);
    int handle = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return false;
    int result;
    do result = ::fsync(handle); while (result != 0 && errno == EINTR);
    // Some file systems cannot sync a folder, and say so.
    bool synced = result == 0 || errno == EINVAL;
    ::close(handle);
    return synced;
  }

  // The name as given first: its spelling on disk is looked for only when
  // it is not there (and an erase at the run's end needs no memory).
  EraseResult eraseFile(const std::string& path) override {
    std::string converted;
    const std::string& given = slashed(path, converted);
    if (::unlink(given.c_str()) == 0) return EraseResult::erased;
    // A folder that refuses changes (a read-only mount) refuses the erase of
    // a name that is not there too: nothing of that name is no failure.
    if (!missingPart(errno) && exists(given)) return EraseResult::failed;
    std::string real = resolveOnDisk(given);
    if (real == given) return EraseResult::notFound;
    if (::unlink(real.c_str()) == 0) return EraseResult::erased;
    return errno == ENOENT ? EraseResult::notFound : EraseResult::failed;
  }

  // The names as given are tried first: the spellings on disk are looked
  // for only when some part of them is not there.
  bool renameFile(const std::string& from, const std::string& to) override {
    std::string source = withSlashes(from), target = withSlashes(to);
    if (::rename(source.c_str(), target.c_str()) == 0) return true;
    if (!missingPart(errno)) return false;
    return ::rename(resolveOnDisk(source).c_str(), resolveForCreate(target).c_str()) == 0;
  }

  // The run never changes its directory: asked once.
  const std::string& currentDirectory() override {
    if (!currentDirectory_.empty()) return currentDirectory_;
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) {
        buffer.clear();
        buffer.push_back('/');
        break;
      }
      buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    currentDirectory_ = std::move(buffer);
    return currentDirectory_;
  }

  bool isDirectory(const std::string& path) override {
    struct stat st;
    std::string converted;
    const std::string& real = slashed(path, converted);
    if (::stat(real.c_str(), &st) != 0) {
      if (!missingPart(errno)) return false;
      std::string resolved = resolveOnDisk(real);
      if (resolved == real || ::stat(resolved.c_str(), &st) != 0) return false;
    }
    return S_ISDIR(st.st_mode);
  }

  bool pathExists(const std::string& path) override { return exists(resolveOnDisk(path)); }

  bool makeDirectory(const std::string& path) override {
    std::string converted;
    std::string real = slashed(path, converted);
    // Each folder from the top down; one that exists already (made by a
    // sibling child of the same batch, perhaps) is no failure.
    for (size_t cut = real.find('/', 1); ; cut = real.find('/', cut + 1)) {
      std::string part = real.substr(0, cut);
      if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
      if (cut == std::string::npos) break;
    }
    struct stat st;
    return ::stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  std::vector<FindEntry> findFiles(const std::string& pattern) override {
    std::string path = withSlashes(pattern);
    size_t cut = fileNamePos(path);
    std::string directory = resolveOnDisk(path.substr(0, cut));
    std::string namePattern = path.substr(cut);
    bool plainName = !hasWildcard(namePattern);  // only names of its length can match
    std::vector<FindEntry> found;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return found;
    while (const dirent* entry = ::readdir(dir)) {
      std::string_view name = entry->d_name;
      if (plainName && name.size() != namePattern.size()) continue;
      if (name == "." || name == ".." || !wildcardMatch(namePattern, name)) continue;
      FindEntry result;
      result.name = std::string(name);
      result.isHidden = name[0] == '.';
      struct stat st;
      if (::stat((directory + result.name).c_str(), &st) == 0) {
        result.isDirectory = S_ISDIR(st.st_mode);
        result.isSpecial = !result.isDirectory && !S_ISREG(st.st_mode);
        result.modified = static_cast<int64_t>(st.st_mtime);
      }
      struct stat link;
      result.isLink = entry->d_type == DT_LNK ||
                      (entry->d_type == DT_UNKNOWN && ::lstat((directory + result.name).c_str(), &link) == 0 && S_ISLNK(link.st_mode));
      found.push_back(std::move(result));
    }
    ::closedir(dir);
    // Directory order is arbitrary; hand the names out in a stable order.
    std::sort(found.begin(), found.end(),
              [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
    return found;
  }

  bool findExact(const std::string& given, FindEntry& entry) override {
    std::string converted;
    const std::string& path = slashed(given, converted);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    entry.name = path.substr(fileNamePos(path));
    entry.isDirectory = S_ISDIR(st.st_mode);
    entry.isSpecial = !entry.isDirectory && !S_ISREG(st.st_mode);
    entry.isHidden = !entry.name.empty() && entry.name[0] == '.';
    entry.isSystem = false;
    entry.modified = static_cast<int64_t>(st.st_mtime);
    return !entry.name.empty();
  }

  LocalTime toLocalTime(int64_t modified) override {
    time_t seconds = static_cast<time_t>(modified);
    struct tm parts;
    if (::localtime_r(&seconds, &parts) == nullptr) return LocalTime{};
    return fromParts(parts);
  }

  bool currentTime(LocalTime& utc) override {
    time_t seconds = ::time(nullptr);
    struct tm parts;
    if (seconds == static_cast<time_t>(-1) || ::gmtime_r(&seconds, &parts) == nullptr) return false;
    utc = fromParts(parts);
    return true;
  }

  void writeConsole(std::string_view text) override {
    if (pending_.size() + text.size() > kConsoleBuffer) flushConsole();
    if (text.size() > kConsoleBuffer) {
      writeAll(1, text);
      return;
    }
    pending_.append(text);
  }

  void flushConsole() override {
    writeAll(1, pending_);
    pending_.clear();
  }

  bool stdoutIsTerminal() override { return ::isatty(1) == 1; }

  bool readConsoleLine(std::string& line) override {
    line.clear();
    char ch;
    for (;;) {
      ssize_t got = ::read(0, &ch, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return !line.empty();
      if (ch == '\n') return true;
      line += ch;
    }
  }

  void writeErrorConsole(std::string_view text) override {
    flushConsole();
    writeAll(2, text);
  }

  const char* environment(const char* name) override { return std::getenv(name); }

  int processId() override { return static_cast<int>(::getpid()); }

  int startChild(const std::vector<std::string>& arguments, long& child) override {
    if (arguments.empty()) return EINVAL;
    flushConsole();  // the child's lines come after everything printed so far
    pid_t id;
    int error = spawn(arguments, nullptr, id);
    if (error != 0) return error;
    child = static_cast<long>(id);
    return 0;
  }

  int waitChild(long child) override {
    int status;
    while (::waitpid(static_cast<pid_t>(child), &status, 0) < 0)
      if (errno != EINTR) return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
  }

  // The pipes are made here, the child is started by one of the spawner's
  // threads; a start that fails shows when its pipes end (waitAnyChild).
  int startCapturedChild(const std::vector<std::string>& arguments, long& child) override {
    if (arguments.empty()) return EINVAL;
    if (nullInput_ < 0 && (nullInput_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) < 0) return errno;
    // Close-on-exec, so that no other child holds a pipe open and its reader
    // sees the end only when its own child has ended; the child's copies on
    // 1 and 2 stay open across the exec.
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return errno;
    if (::pipe2(err, O_CLOEXEC) != 0) {
      int error = errno;
      closeBoth(out);
      return error;
    }
    if (!spawner_) spawner_ = std::make_unique<ChildSpawner>(kOwnProgram);
    child = spawner_->start(arguments, nullInput_, out[1], err[1]);
    captured_.push_back(CapturedChild{child, out[0], err[0], {}, {}});
    return 0;
  }

  bool waitAnyChild(EndedChild& ended) override {
    if (captured_.empty()) return false;
    for (;;) {
      // A child whose pipes have both reached their end has ended (or is
      // ending): it is reaped and handed out.
      for (size_t i = 0; i < captured_.size(); ++i) {
        CapturedChild& child = captured_[i];
        if (child.out >= 0 || child.err >= 0) continue;
        ended.child = child.ticket;
        pid_t id = spawner_->startedChild(child.ticket, ended.startError);
        ended.exitCode = id != 0 ? waitChild(static_cast<long>(id)) : 2;
        ended.output = std::move(child.output);
        ended.errors = std::move(child.errors);
        captured_.erase(captured_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
      readCapturedPipes();
    }
  }

  // Raising an exception instead would cost the first one of the process:
  // the unwinder sorts every frame entry of the static binary first. Nothing
  // else is left to do: the console is the one buffered output (stdio and
  // streams are not used), the run has closed its files, and no handler
  // waits at the exit.
  [[noreturn]] void endRun(int code) override {
    flushConsole();
    ::_exit(code);
  }

 private:
  static constexpr size_t kConsoleBuffer = 8192;
  // Children run this program's own executable, never one found by name.
  static constexpr const char* kOwnProgram = "/proc/self/exe";

  // Removes the file `file` when this run gets its lock, that is when no
  // live run is writing it, and while the name is still that file's (a live
  // run may have renamed it over its output meanwhile).
  // True when the work file's name (from the process number on) names a
  // process that still runs: its run may be between the close of the work
  // file, which gives up the lock, and the rename over the output.
  static bool ownerRuns(std::string_view rest) {
    long owner = 0;
    size_t digits = 0;
    for (; digits < rest.size() && digits < 10 && rest[digits] >= '0' && rest[digits] <= '9'; ++digits)
      owner = owner * 10 + (rest[digits] - '0');
    if (digits == 0 || owner <= 0) return false;
    return ::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM;
  }

  static bool removeUnlocked(const std::string& file) {
    int handle = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) return false;
    struct stat opened, named;
    bool removed = ::fstat(handle, &opened) == 0 && S_ISREG(opened.st_mode) &&
                   ::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::lstat(file.c_str(), &named) == 0 &&
                   named.st_ino == opened.st_ino && named.st_dev == opened.st_dev && ::unlink(file.c_str()) == 0;
    ::close(handle);
    return removed;
  }

  // The file that the link `place.path`, which names nothing, would make.
  static bool linkedNewFile(OutputPlace& place) {
    std::string target(PATH_MAX, '\0');
    ssize_t length = ::readlink(place.path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return false;
    target.resize(static_cast<size_t>(length));
    if (target[0] != '/') target.insert(0, place.path, 0, fileNamePos(place.path));
    place.path = std::move(target);
    return true;
  }

  // A new file keeps the spelling of an existing directory part.
  static std::string resolveForCreate(const std::string& path) {
    std::string real = withSlashes(path);
    if (exists(real)) return real;
    size_t cut = fileNamePos(real);
    if (cut == 0) return real;
    return resolveOnDisk(real.substr(0, cut)) + real.substr(cut);
  }

  // A running child of startCapturedChild: its pipes (-1 once at their end)
  // and what has been read from them.
  struct CapturedChild {
    long ticket;  // the spawner's
    int out;
    int err;
    std::string output;
    std::string errors;
  };

  static int spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* actions,
                   pid_t& id) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return ::posix_spawn(&id, kOwnProgram, actions, nullptr, argv.data(), environ);
  }

  static void closeBoth(int (&ends)[2]) {
    ::close(ends[0]);
    ::close(ends[1]);
  }

  // Waits until some captured pipe has bytes or has reached its end, and
  // reads every pipe that is ready.
  void readCapturedPipes() {
    std::vector<pollfd> ready;
    for (const CapturedChild& child : captured_)
      for (int handle : {child.out, child.err})
        if (handle >= 0) ready.push_back(pollfd{handle, POLLIN, 0});
    if (::poll(ready.data(), ready.size(), -1) < 0) {
      if (errno == EINTR) return;
      // Cannot watch them all: read the first one, which waits for it alone.
      ready.resize(1);
      ready[0].revents = POLLIN;
    }
    for (const pollfd& entry : ready)
      if (entry.revents != 0) readPipe(entry.fd);
  }

  // One read from a captured pipe; at its end (or on a failure) it is closed.
  void readPipe(int handle) {
    for (CapturedChild& child : captured_) {
      if (handle != child.out && handle != child.err) continue;
      char buffer[65536];
      ssize_t got = ::read(handle, buffer, sizeof buffer);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
      if (got > 0) {
        (handle == child.out ? child.output : child.errors).append(buffer, static_cast<size_t>(got));
        return;
      }
      ::close(handle);
      (handle == child.out ? child.out : child.err) = -1;
      return;
    }
  }

  static void writeAll(int target, std::string_view text) {
    while (!text.empty()) {
      ssize_t put = ::write(target, text.data(), text.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return;
      text.remove_prefix(static_cast<size_t>(put));
    }
  }

  std::string pending_;
  std::string currentDirectory_;
  std::vector<CapturedChild> captured_;
  int nullInput_ = -1;  // standard input of captured children
  std::unique_ptr<ChildSpawner> spawner_;
};

}  // namespace

std::unique_ptr<Platform> makeSystemPlatform() { return std::make_unique<SystemPlatform>(); }

}  // namespace orc
