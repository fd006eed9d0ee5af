integer counter

proc Count(integer step)
  counter = counter + step
end
