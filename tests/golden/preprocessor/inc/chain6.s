#include "inc/chain7.s"
