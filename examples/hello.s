// hello.s - the smallest useful macro: greets the user when it is run.
proc Main()
  Message("Hello from Ormal")
end
