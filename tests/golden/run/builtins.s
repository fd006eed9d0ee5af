// Simulated string and number built-ins and the print-list widths, fill
// characters and bases; a command that is not simulated stops the run.
// orcrun:
// orcrun: --entry Unsimulated
// orcrun: --entry Forever --max-steps 1000
public proc Unsimulated()
  WriteLine("before")
  FileChanged()
  WriteLine("never")
end

public proc Forever()
  while 1
  endwhile
end

proc Main()
  integer n = 255
  WriteLine(Str(n), " ", Str(n, 16), " ", Str(-n, 2), " ", Val("  -42"), " ", Val("ff", 16), " ", Val("x"))
  WriteLine(Upper("MiXed 1"), " ", Lower("MiXed 1"), " [", Trim("   a b  "), "] [", LTrim("  a "), "] [", RTrim("  a "), "]")
  WriteLine(SubStr("abcdef", 2, 3), " ", SubStr("abcdef", 4), " ", LeftStr("abcdef", 2), " ", RightStr("abcdef", 2))
  WriteLine(Pos("cd", "abcdef"), " ", Pos("x", "abcdef"), " ", Pos("", "abc"))
  WriteLine("[", n:6, "] [", n:-6, "] [", n:6:"0", "] [", n:8:"*":16, "] [", "ab":5, "] [", "ab":-5:".", "]")
  WriteLine(Format("x=", n; "y"))
  Message("a message")
end
