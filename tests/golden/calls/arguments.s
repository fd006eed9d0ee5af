// Left-out and empty arguments: SubStr's left-out length is 255, another
// command's left-out integer 0 and a left-out string the empty string; an
// empty argument passes -1. Addr of a variable is its address and no call.
// FileName arguments get a 255-character work buffer, option strings one of
// 32 characters.
proc Main()
  string s[40] = "abcdef"
  integer n

  s = SubStr(s, 2)
  AbandonEditor()
  lFind(s)
  SetVideoRowsCols(, 50)
  n = Addr(s)
  AddFileToRing("f.s", n)
  Message(n)
end
