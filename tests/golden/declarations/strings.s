// Global strings: s holds 3, "abc" and 7 zero bytes (12 bytes); t takes
// the length of its text as its capacity (7 bytes); e is cut to its
// capacity (105). A local string with a text is assigned it at run time,
// one without starts empty (INITSTR).
string s[10] = "abc"
string t[] = "hello"
string e[3] = "abcdef"

proc Main()
  string local[20] = "text", empty[5]
end
