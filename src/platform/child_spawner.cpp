#include "platform/child_spawner.h"

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace orc {
namespace {

// Enough to overlap the execs of the children a machine's cores keep busy;
// more threads only wait.
constexpr size_t kSpawningThreads = 4;

}  // namespace

ChildSpawner::~ChildSpawner() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  waiting_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

long ChildSpawner::start(std::vector<std::string> arguments, int input, int output, int errors) {
  std::unique_lock<std::mutex> lock(mutex_);
  started_.emplace_back();
  long ticket = static_cast<long>(started_.size());
  requests_.push_back(Request{ticket, std::move(arguments), input, output, errors});
  if (idle_ == 0 && threads_.size() < kSpawningThreads) addThread();
  if (threads_.empty()) {
    // No thread to be had: this one starts the child itself.
    Request request = std::move(requests_.back());
    requests_.pop_back();
    lock.unlock();
    finish(request);
    return ticket;
  }
  lock.unlock();
  waiting_.notify_one();
  return ticket;
}

// Threads are made as the work calls for them; a thread the system refuses
// leaves the work to those there are.
void ChildSpawner::addThread() {
  try {
    threads_.emplace_back([this] { spawnLoop(); });
  } catch (const std::system_error&) {
  }
}

pid_t ChildSpawner::startedChild(long ticket, int& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t index = static_cast<size_t>(ticket - 1);
  if (index >= started_.size()) {
    error = EINVAL;
    return 0;
  }
  error = started_[index].error;
  return started_[index].id;
}

// Takes the next request and starts its child, until the spawner ends with
// nothing left waiting.
void ChildSpawner::spawnLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    waiting_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
    --idle_;
    if (requests_.empty()) return;
    Request request = std::move(requests_.front());
    requests_.pop_front();
    lock.unlock();
    finish(request);
    lock.lock();
  }
}

// Starts the child of `request`, records the result and only then closes
// the write ends: a reader that sees them end finds the result.
void ChildSpawner::finish(const Request& request) {
  Started result = spawn(request);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_[static_cast<size_t>(request.ticket - 1)] = result;
  }
  ::close(request.output);
  ::close(request.errors);
}

ChildSpawner::Started ChildSpawner::spawn(const Request& request) const {
  std::vector<char*> argv;
  for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  Started result;
  posix_spawn_file_actions_t actions;
  result.error = ::posix_spawn_file_actions_init(&actions);
  if (result.error != 0) return result;
  result.error = ::posix_spawn_file_actions_adddup2(&actions, request.input, 0);
  if (result.error == 0) result.error = ::posix_spawn_file_actions_adddup2(&actions, request.output, 1);
  if (result.error == 0) result.error = ::posix_spawn_file_actions_adddup2(&actions, request.errors, 2);
  if (result.error == 0) result.error = ::posix_spawn(&result.id, program_, &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (result.error != 0) result.id = 0;
  return result;
}

}  // namespace orc
