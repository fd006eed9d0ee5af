// A chain of elseif branches shares the one endif of its if. Each condition
// jumps with JMPF to the next test; every branch but the last ends with a
// jump to the end. A condition that ends in `not` jumps with JMPT instead,
// and its NOT disappears.
proc Main()
end

proc Chain(integer x)
  if x == 1
    Up()
  elseif x == 2
    Down()
  elseif x == 3
    Left()
  else
    Right()
  endif
  if not x
    Up()
  endif
end
