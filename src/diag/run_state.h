#pragma once
// The state of a run below the compiler proper: the operating system, the
// switches, the messages and the files. The functions of the lowest rooms
// (diag, io) take it; every higher room's state builds on it, so a compile's
// whole state (compiler.h) is one and can be handed to any of them.
#include "diag/messages.h"
#include "diag/options.h"
#include "diag/run_files.h"
#include "platform/platform.h"

namespace orc {

struct RunState {
  explicit RunState(Platform& platformIn) : platform(platformIn) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // platform
  Platform& platform;
  // diag
  Options options;
  DiagState diag;
  // The files' names and slots are plain data of the run's end, which closes
  // and erases them wherever the run ends; the file room (io) works on them.
  FileNames names;
  FileTable files;
};

}  // namespace orc
