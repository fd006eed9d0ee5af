// A string selector stays on the stack; each item tests a DUP of it. The
// one-character literals become one-character strings and are compared
// with SEQ; a range tests selector < low (JMPT past the when) and
// high < selector (SWAP, SLT). A body starts by popping the selector and
// ends with a jump to the end; the POP after the last when serves the
// case where nothing matched.
proc Main()
end

proc Strings(string s)
  case s
    when "a", "c" .. "f"
      Up()
    when "xyz"
      Down()
    when "g" .. "k", "m"
      Left()
    otherwise
      Right()
  endcase
end
