#include "inc/chain4.s"
