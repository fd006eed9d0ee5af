// Statements at run time: if chains, while, repeat, loop, for up and down
// with continue and break, do n times with continue and break, case on
// integers, characters and strings with break inside a case, in with
// values and ranges, goto, iif, return from inside a loop, and halt.
// orcrun:
integer proc FirstOver(integer limit)
  integer i = 1
  loop
    if i * i > limit
      return(i)
    endif
    i = i + 1
  endloop
  return(0)
end

string proc Kind(integer x)
  case x
    when 1, 2
      return("small")
    when 3 .. 5
      return("medium")
    otherwise
      return("large")
  endcase
  return("none")
end

proc Main()
  integer i, n, count
  string s[5]
  for i = 1 to 10
    if i == 3
      continue
    elseif i == 8
      break
    endif
    Write(i)
  endfor
  WriteLine(" after for: ", i)
  for i = 10 downto 1 by 3
    Write(i, " ")
  endfor
  WriteLine()
  n = 0
  while n < 5
    n = n + 1
  endwhile
  repeat
    n = n - 2
  until n < 0
  WriteLine("n ", n)
  count = 0
  n = 6
  do n times
    count = count + 1
    if count == 2
      continue
    endif
    if count == 4
      break
    endif
    Write("d", count)
  enddo
  WriteLine()
  do 0 times
    WriteLine("never")
  enddo
  for i = 1 to 6
    case i
      when 2
        continue
      when 5
        break
    endcase
    Write(Kind(i), " ")
  endfor
  WriteLine(Kind(9))
  s = "b"
  case s
    when "a"
      WriteLine("is a")
    when "b", "c"
      WriteLine("is b or c")
  endcase
  n = 4
  WriteLine((n in 1, 3 .. 5), (n in 5 .. 9), (s in "a" .. "c"), " ", iif(n > 3, 10, 20))
  WriteLine(FirstOver(50))
  i = 0
again:
  i = i + 1
  if i < 3
    goto again
  endif
  WriteLine("goto ", i)
  halt
  WriteLine("not after halt")
end
