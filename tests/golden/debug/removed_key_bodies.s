// orc32: -v
// Key bodies bound directly to a command (Ctrl A) or to a placed procedure
// (Ctrl B) leave no code, and no line entry either: lines 11 and 12
// have none, and the entry of line 13 is the only one at Ctrl C's code.
integer count

proc Early()
  count = count + 1
end

<Ctrl A> BackSpace()
<Ctrl B> Early()
<Ctrl C> count = 3

proc Main()
  Message("x")
end
