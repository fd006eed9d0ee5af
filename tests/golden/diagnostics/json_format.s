// orc32: --diagnostics-format=json
// The json format: one object per line; the text of the message directive
// holds a quote, a backslash and a byte above 0x7F.
#message 'a "quote", C:\dir and café'

proc Main()
    integer n

    n = 7 / 0
    Message(n)
end

#include "inc/broken.s"
