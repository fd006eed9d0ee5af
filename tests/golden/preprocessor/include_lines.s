// Lines of this file keep their numbers after an include.
#message "line 2 before the include"
#include "inc/three_lines.s"
#message "line 4 after the include"
#include "inc/three_lines.s"

#message "line 7 after the second include"
