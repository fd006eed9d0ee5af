// This file and nine nested includes: the tenth file is one too many.
#include "inc/chain1.s"
#message "never reached"
