#include "inc/chain3.s"
