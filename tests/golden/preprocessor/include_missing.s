#include "inc/no_such_file.s"
