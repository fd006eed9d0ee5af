#include "inc/chain2.s"
