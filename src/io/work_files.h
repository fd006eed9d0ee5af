#pragma once
// Outputs written through work files. An output is never opened on its own
// name: its bytes go into a work file beside it (".orc32-<process>-<n>.tmp",
// locked while the run uses it), which is flushed to the disk and renamed
// over the output in one step once it is complete; the folder is synced
// after its renames. A killed or failed run thus leaves every output either
// as it was or complete, never half written. The work files a killed run
// left behind are removed by the next run that writes into their folder.
#include <string>

#include "diag/messages.h"

namespace orc {

struct RunState;

// Begins the output `target`: finds the file it replaces (a name that is
// there but no regular file is refused), clears its folder of the work files
// of killed runs (once a run), and opens a new work file beside it, marked
// erase-on-close, in the next slot or in `slot` when that is given. A
// failure is message `failure` with the target's name; the result is then -1.
int beginOutput(RunState& c, const std::string& target, Msg failure, int slot = -1);
// Puts the completely written output of `slot` in the place of its target:
// syncs its work file, closes it and renames it over the target. On a
// failure the work file is erased before the failure is reported; false.
bool commitOutput(RunState& c, int slot);
// Syncs each folder that received an output since the last call, once; a
// failure is message 308 with the folder's name. False after a failure.
bool syncOutputFolders(RunState& c);

}  // namespace orc
