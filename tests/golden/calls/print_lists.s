// Print lists: two items are joined in a temporary and written with Write
// before WriteLine; WriteLine without items is its call alone. A number with
// width, fill and base goes through the base, fill and number routines; a ';'
// joins with a blank. Format calls nothing: the joined string is its value.
proc Main()
  integer n = 255
  string s[80], t[10] = "kve"

  WriteLine("ab", "cd")
  WriteLine()
  Write(n:8:"0":16)
  Message("n is"; n)
  s = Format("[", t:10, "]")
  Warn(s)
end
