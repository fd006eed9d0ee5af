// The same cycle with line ends after the includes.
#include "inc/cycle_c.s"
