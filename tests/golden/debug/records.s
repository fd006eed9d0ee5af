// orc32: -v
// Records of a whole source: two included-file records; procedures numbered
// in the order their bodies end (the forward one where its body is), each
// with its locals and parameters, the globals last (a register set by its
// members); no procedure record and no line for the dll procedure.
#include "inc/helpers.s"

string title[20] = "debug"
register regs
forward proc Later()

dll "kernel32"
  integer proc GetTickCount()
end

public proc Run()
  string text[10]
  text = title
  Count(2)
  Later()
end

proc Later()
  integer i
  for i = 1 to 3
    Count(i)
  endfor
  regs.ax = GetTickCount()
end
