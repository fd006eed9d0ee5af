// Two global integers take 8 bytes of the code buffer: 0, then 5. In a
// procedure the same declaration takes the frame offsets -4 and -8 and
// assigns 5 to b (LDLITBYTE 5, STLOCALB -8) in a FRAME of 8 bytes.
integer a, b = 5
constant Ten = 10, Eleven, LetterX = 'x', LetterY
constant One, Two

proc Main()
  integer a, b = 5
end
