// Compiler mends found by running: a comparison with 0 compiles to its left
// operand (x <> 0 is x), so wherever its value is used as a number (printed,
// passed, returned, abs, min, max, str) it becomes 0 or 1; the negation and
// complement of a truth value are plain numbers; a slice's temporary is as
// small as the slice, so joining onto it takes a temporary of its own; a
// truth value compared with 0 keeps the TOBOOL that made it one.
// orcrun:
integer proc Same(integer v)
  return(v)
end

integer proc NonZero(integer v)
  return(v <> 0)
end

proc Main()
  integer x = 7, z = 0
  string s[10] = "abcdef", t[4] = "wxyz"
  WriteLine(x <> 0, " ", z <> 0, " ", Same(x <> 0), " ", NonZero(x), " ", abs(x <> 0), " ", max(x <> 0, 0))
  WriteLine(Str(x <> 0), " ", -(x > 1), " ", -(x > 1) + 1, " ", ~(x > 1))
  WriteLine((z or x) <> 0, " ", (x and x) == 0, " ", ((z or x) <> 0) + 1)
  WriteLine(s[2..1] + s, "|", s[2:2] + t + s[1], "|", t[4] + s)
end
