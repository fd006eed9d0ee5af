#pragma once
// The interactive menu of a run started without arguments.

namespace orc {

struct Compiler;

// Shows the menu and asks for a choice. Returns when a compile was chosen
// (its names set); every other answer ends the run.
void runMenu(Compiler& c);

}  // namespace orc
