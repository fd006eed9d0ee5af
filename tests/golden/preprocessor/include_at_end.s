// An include at the very end of a file, of a file that ends the same way:
// the including file ends after it, and nothing is lost.
#include "inc/last_proc.s"