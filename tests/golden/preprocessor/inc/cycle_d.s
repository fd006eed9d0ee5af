#include "inc/cycle_c.s"
