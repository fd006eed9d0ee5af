// orc32: --diagnostics-format=gcc
// The gcc format: a note, a warning, and an error in an included file with
// a hint, each as path:line:column: severity: text [code].
#message "checking the gcc format"

proc Main()
    integer n

    n = 7 / 0
    Message(n)
end

#include "inc/broken.s"
