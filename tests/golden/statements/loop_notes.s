// Note 0003 is given to a loop that nothing inside leaves. A break leaves
// only its own loop; return, halt and goto leave every loop around them.
proc Main()
end

proc Loops(integer x)
  loop                  // 0003: the only break leaves the inner while
    while x
      break
    endwhile
  endloop
  loop                  // 0003: the only break leaves the inner loop
    loop
      break
    endloop
  endloop
  loop                  // a return directly in the body
    return()
  endloop
  loop                  // halt inside a while
    while x
      halt
    endwhile
  endloop
  loop                  // a break of this loop, from inside a case
    case x
      when 1
        break
    endcase
  endloop
  loop                  // a return inside the inner loop leaves both
    loop
      if x == 2
        return()
      endif
      break
    endloop
  endloop
  loop                  // a goto inside a repeat
    repeat
      goto done
    until x
  endloop
done:
end
