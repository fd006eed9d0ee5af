// A library of 300 procedures that this macro does not call: 300 notes,
// more than the 256 messages shown. Past the limit notes and warnings are
// no longer shown (the limit is said once) and the compile goes on to its
// compiled file; an error past it would end the run.
#include "inc/library.s"
proc Main() Message("one line of my own") end
