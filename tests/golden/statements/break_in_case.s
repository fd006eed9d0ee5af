// A case opens no loop: a break inside it leaves the enclosing loop, a
// continue goes to that loop's test.
proc Main()
end

proc Breaks(integer n)
  while n
    case n
      when 1
        break
      when 2
        continue
    endcase
    Up()
  endwhile
end
