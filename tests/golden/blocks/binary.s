// A binary block is refused, but read to its end: the messages after it
// are still reported.
binary
  proc Entry() : 4
  integer proc Other(integer n)
  integer scratch
  0x90 0xC3 1 2
end

proc Main()
  Entry()
  Undeclared = 1                            // still compiled and reported
end
