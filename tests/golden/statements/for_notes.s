// Note 0008 for a constant step of 0, and for a negative constant step
// counting down; a negative step counting up gets none.
proc Main()
  integer i
  for i = 1 to 10 by 0
  endfor
  for i = 10 downto 1 by -1
  endfor
  for i = 1 to 10 by -1
  endfor
end
