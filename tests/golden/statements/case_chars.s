// A character selector (chr of a number): bounds of two characters are
// compared as strings, the character made a one-character string at run
// time; one-character bounds are compared by their codes with EQ and LT.
// A case without any when is the selector, PUSH, POP and the otherwise
// body.
proc Main()
end

proc Chars(integer n)
  case chr(n)
    when "aa" .. "mm"
      Up()
    when "a" .. "m", "z"
      Down()
    when "zz"
      Left()
  endcase
  case n
  endcase
  case n
    otherwise
      Right()
  endcase
end
