#include "inc/chain9.s"
