// orc32: -m
// Two procedures and a public one: a "Proc:" line each (the public one
// marked '*') with its code bytes and its stack (locals and temporaries),
// global data counted as "Variable:", the publics table's size as "Publics:".
integer g, h = 2
string s[10]

proc Helper(integer a)
  integer x
  string t[20]
  x = a
  t = Format(x)
  g = Length(t)
end

public proc Exported()
  Helper(h)
end

proc Main()
  Helper(g)
  Message(s)
end
