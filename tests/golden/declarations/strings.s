// Global strings: s holds 3, "abc" and 7 zero bytes (12 bytes); t takes
// the length of its text as its capacity (7 bytes); v has no capacity and no
// text (211); e is cut to its capacity (105).
string s[10] = "abc"
string t[] = "hello"
string v[]
string e[3] = "abcdef"

proc Main()
  string local[20] = "text", empty[5]
end
