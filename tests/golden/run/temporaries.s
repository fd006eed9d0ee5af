// Temporaries at run time: string results of procedures and built-ins as
// arguments of calls whose own result needs a temporary, concatenations
// nested in arguments, slices of slices, and a loop whose statements
// reuse the same slots on every pass. A frame too small for them would
// let one temporary overwrite another or leave the frame.
// orcrun:
string proc Pair(string a, string b)
  return("(" + a + "," + b + ")")
end

string proc Twice(string s)
  return(s + s)
end

proc Main()
  string s[30]
  integer i
  s = Pair(Twice("a") + "b", Pair("c", Twice(Upper("d"))))
  WriteLine(s)
  WriteLine(Pair(Str(12) + Str(-3), Trim("  x  ") + "|"), Length(Twice(Twice("ab"))))
  WriteLine(Twice(s[2..4]), " ", Pair(s[1], s[Length(s)]), " ", Pair(s[2:3], Twice(s[5])))
  for i = 1 to 3
    s = Twice(Str(i)) + Pair(Str(i * 10), Twice("z"))
    Write(s, ";")
  endfor
  WriteLine()
end
