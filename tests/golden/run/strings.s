// Strings at run time: copies cut at the capacity, concatenation in a
// temporary, comparisons as unsigned bytes, slices read in all three forms
// and assigned, characters, by-value and by-reference string parameters,
// string results, and the string built-ins.
// orcrun:
string gs[8] = "global"

string proc Wrap(string s)
  return("<" + s + ">")
end

proc Fill(var string target, string with)
  target = with + with
  target[1] = "_"
end

proc Main()
  string s[10], t[4], u[20]
  integer n = 3
  s = "abcdefghijkl"
  t = s
  WriteLine(s, "|", t, "|", Length(s), Length(t))
  u = s + "-" + t + "-" + gs
  WriteLine(u, " ", Length(u))
  WriteLine(s[2..4], "|", s[n:2], "|", s[n], "|", s[9..12], "|", s[0:3], "|", s[4..2], "|", s[11:1])
  u = "0123456789"
  u[3:2] = "ab"
  WriteLine(u)
  u[1..3] = ""
  WriteLine(u)
  u[n] = "XYZ"
  WriteLine(u)
  u[12:1] = "!"
  WriteLine(u, "|")
  WriteLine("abc" < "abd", "abc" < "ab", "" < "a", "B" < "a", s == "abcdefghij", t <> "abcd")
  WriteLine(asc(s), " ", chr(asc(s) + 1), " ", asc("A"))
  Fill(t, "xyz")
  WriteLine(t)
  Fill(u, "pq")
  WriteLine(u)
  WriteLine(Wrap(t) + Wrap(gs))
  gs = "changed and cut"
  WriteLine(gs)
end
