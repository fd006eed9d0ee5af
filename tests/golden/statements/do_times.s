// The count goes into its own frame slot. A constant count above 0 needs
// no entry test; 0 and a variable count get one (0 < count, else past the
// loop). The end counts down and jumps back while the count is not 0; a
// continue restarts the body without counting down, a break leaves.
proc Main()
end

proc Counts(integer n)
  do 5 times
    Up()
  enddo
  do 0 times
    Up()
  enddo
  do n times
    Down()
    if n == 2
      continue
    endif
    if n == 3
      break
    endif
  enddo
end
