// This file and eight nested includes: nine files on the stack, the most
// there is room for.
#include "inc/chain2.s"
#message "back in include_nine.s"
