// Calls of a procedure whose body comes later wait for it through one
// placeholder and are patched with its address after the source; once the
// body is placed it is called directly. A string procedure's result is made
// in a temporary and copied out of it; a var string passes its capacity.
forward integer proc Later(integer a, var string t)

proc Main()
  string s[20] = "abc"
  integer n

  n = Later(1, s)
  n = Later(2, s) + 1
  Message(n)
end

integer proc Later(integer a, var string t)
  t = "x"
  return(a)
end

string proc Name()
  return("kve")
end

proc Again()
  string s[20]

  s = Name()
  Later(3, s)
end
