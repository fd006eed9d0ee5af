// A repeat count of 3 is three calls; 300 is the count loop; a variable
// count is tested first, so that JMPFS skips the loop for a count of 0.
proc Main()
  integer n = 2

  Left(3)
  Right(300)
  Up(n)
  Down()
end
