// `if x = 1` compiles the assignment, whose value is the condition, and
// reports 226; `if x == 1` compares.
proc Main()
  integer x = 0
  if x = 1
    Up()
  endif
  if x == 1
    Down()
  endif
end
