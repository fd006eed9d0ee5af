#include "inc/chain8.s"
