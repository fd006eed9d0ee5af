#pragma once
// Starts captured children from a few threads at once. A start waits until
// the child has begun its exec, so one thread starting every child in turn
// cannot keep many of them busy; with several, the execs overlap.
#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orc {

class ChildSpawner {
 public:
  // `program` names the executable every child runs.
  explicit ChildSpawner(const char* program) : program_(program) {}
  ChildSpawner(const ChildSpawner&) = delete;
  ChildSpawner& operator=(const ChildSpawner&) = delete;
  // Starts whatever is still waiting, then lets the threads end.
  ~ChildSpawner();

  // Hands over the start of a child running `program` with `arguments`,
  // standard input from `input`, standard output to `output` and standard
  // error to `errors`. The result is its ticket (1, 2, ...). The spawner
  // closes `output` and `errors` once the start is over, so a reader of the
  // other ends sees them end only after the start has succeeded (and the
  // child has ended) or failed.
  long start(std::vector<std::string> arguments, int input, int output, int errors);
  // The child of `ticket`, once the start is over (its pipes have ended):
  // its process id, or 0 with `error` set to the system error number.
  pid_t startedChild(long ticket, int& error);

 private:
  struct Request {
    long ticket;
    std::vector<std::string> arguments;
    int input, output, errors;
  };
  struct Started {
    pid_t id = 0;
    int error = 0;
  };

  void addThread();
  void spawnLoop();
  void finish(const Request& request);
  Started spawn(const Request& request) const;

  const char* const program_;
  std::mutex mutex_;
  std::condition_variable waiting_;
  std::deque<Request> requests_;
  std::vector<Started> started_;  // by ticket - 1
  std::vector<std::thread> threads_;
  size_t idle_ = 0;  // threads waiting for a request
  bool stopping_ = false;
};

}  // namespace orc
