#include "inc/chain5.s"
