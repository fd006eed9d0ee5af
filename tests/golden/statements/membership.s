// x in 1, 3..5: x is kept in a frame slot and pushed for each item. A
// matching value jumps to the end with 1 in the accumulator; a range
// leaves 1 when low <= x <= high, a failed lower bound arrives at its end
// with 0.
proc Main()
end

proc Member(integer x, string s)
  if x in 1, 3 .. 5
    Up()
  endif
  if s in "a", "b" .. "dd"
    Down()
  endif
  if chr(x) in "a" .. "c", "aa" .. "mm"
    Left()
  endif
end
