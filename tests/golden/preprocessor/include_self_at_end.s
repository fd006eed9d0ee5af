// A file whose last bytes include itself, with no line end after them: the
// tenth copy is one too many, as with a line end.
#include "include_self_at_end.s"