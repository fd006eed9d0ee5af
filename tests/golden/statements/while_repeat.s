// while: the condition at the top jumps past the loop, the end jumps back
// to it; continue goes to the condition, break past the loop. repeat: the
// body runs first, `until` jumps back while the condition is false (a NOT
// merged into JMPT); a continue inside it belongs to the loop around it.
proc Main()
  integer n = 3
  while n > 0
    if n == 2
      continue
    endif
    if n == 1
      break
    endif
    Up()
  endwhile
  while n
    repeat
      if n == 5
        break
      endif
      continue
    until not n
  endwhile
end
