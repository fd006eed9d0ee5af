// Directives stand between statements: only the branch taken is compiled,
// and a constant defined there is known to the statements after it.
proc Main()
#define WIDE 1
#if WIDE
  Up()
#else
  Down()
#endif
  if WIDE == 1
    Left()
  endif
end
