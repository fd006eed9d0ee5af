#include "inc/chain6.s"
