// orc32: -v
// Main with two local integers: the counts (1 procedure, 2 locals, 0
// globals, 1 file), the source-file record, the procedure record with its 2
// variable records from index 0, the two variables at -4 and -8 written as
// eight digits, and one line record per statement besides the procedure's
// start and end.
proc Main()
  integer a, b
  a = 1
  b = a + 2
  if b > 2
    Message(Format(b))
  endif
end
