// An included file may leave a conditional open; it is closed here.
#include "inc/open_if.s"
#message "still in the branch opened by inc/open_if.s"
#endif

// A false condition at the end of an included file goes on skipping here.
#include "inc/open_false.s"
#error "skipped text after inc/open_false.s compiled"
#else
#message "the #else for the #if of inc/open_false.s"
#endif
