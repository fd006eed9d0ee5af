// --trace lists each instruction before it runs, as the listing shows it,
// with the accumulator and the top of the stack ("-" while the body has
// pushed nothing): a call, its frame and parameter, and the return.
// orcrun: --trace
integer proc Add1(integer x)
  return(x + 1)
end

proc Main()
  integer y
  y = Add1(41)
  Write(y)
end
