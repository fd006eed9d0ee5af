// A concatenation appends in place only into a 255-character temporary; the
// smaller temporary of a slice is copied into a new 255-character one first.
string s[40] = "abcdef", t[40] = "tt", d[80], a[10] = "a", b[10] = "b", e[10] = "c"
integer i = 2, j = 4, n = 7

proc Main()
  d = s[1:2] + "xyz"
  d = s[i..j] + t
  d = s[3] + "x"
  d = a + b + e
  d = Str(n) + "x"
end
