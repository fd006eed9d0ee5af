// The start value is assigned once; limit and step go into frame slots
// before the first test. The test expects the variable's value in the
// accumulator: counting up it leaves when limit < value (SWAP, LT),
// counting down when value < limit. A continue runs the step and then the
// test, as the end of the body does. A by-reference variable is read with
// LDIND and written through its address with STIND.
proc Main()
  integer i
  for i = 1 to 10
    if i == 5
      continue
    endif
    Up()
  endfor
  for i = 10 downto 1 by 2
    Down()
  endfor
end

proc Counter(var integer n, integer step)
  for n = 0 to 100 by step
    if n == 50
      break
    endif
  endfor
end
