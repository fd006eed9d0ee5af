// A NOT that ends the right operand of `and` or `or` merges into the
// conditional jump of the `if`: the short-circuit jump lands on the merged
// jump and is threaded past it. `iif` keeps its own NOT.
integer g, h, c, a, b

proc Main()
  if g and not h
    Up()
  endif
  if g or not h
    Down()
  endif
  if iif(c, a, not b)
    Left()
  endif
end
