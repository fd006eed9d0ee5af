// iif(condition, a, b): the condition jumps past a (a NOT merged into
// JMPT), a ends with a jump past b. A constant character branch becomes a
// one-character string. As a statement the value stays in the accumulator.
proc Main()
  integer n = 2
  n = iif(n == 2, 10, 20)
  iif(not n, Up(), Down())
  Message(iif(n, "yes", "n"))
end
