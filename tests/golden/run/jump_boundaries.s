// Jump shortening at its boundary: if bodies whose forward jump, measured
// in its long form, spans 126, 127 and 128 (only the last stays long),
// skipped and run, and while loops over bodies of the same size. Each body is 24
// increments of 5 bytes and one-byte Up calls; every run of an if body
// adds 24, every pass of a while body 23.
// orcrun:
integer proc If126(integer run)
  integer x = 0
  if run
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    Up()
    Up()
    Up()
    Up()
  endif
  return(x)
end

integer proc While126(integer times)
  integer x = 0
  while times
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    times = times - 1
    Up()
  endwhile
  return(x)
end

integer proc If127(integer run)
  integer x = 0
  if run
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    Up()
    Up()
    Up()
    Up()
    Up()
  endif
  return(x)
end

integer proc While127(integer times)
  integer x = 0
  while times
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    times = times - 1
    Up()
    Up()
  endwhile
  return(x)
end

integer proc If128(integer run)
  integer x = 0
  if run
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    Up()
    Up()
    Up()
    Up()
    Up()
    Up()
  endif
  return(x)
end

integer proc While128(integer times)
  integer x = 0
  while times
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    x = x + 1
    times = times - 1
    Up()
    Up()
    Up()
  endwhile
  return(x)
end

proc Main()
  WriteLine("126: ", If126(0), " ", If126(1), " ", While126(0), " ", While126(2))
  WriteLine("127: ", If127(0), " ", If127(1), " ", While127(0), " ", While127(2))
  WriteLine("128: ", If128(0), " ", If128(1), " ", While128(0), " ", While128(2))
end
