#include "inc/cycle_d.s"
