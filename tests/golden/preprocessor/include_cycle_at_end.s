// Two files that include each other, each ending right after its include.
#include "inc/cycle_a.s"