// Integer expressions at run time: the operands come from variables, so
// nothing folds. Wrapping 32-bit arithmetic, division truncated toward
// zero with the remainder taking the left operand's sign, division by 0
// giving 0 as the compiler folds it, shifts, comparisons and the
// short-circuit operators.
// orcrun:
integer big = 2147483647

integer proc Noisy(integer v)
  Write("[", v, "]")
  return(v)
end

proc Main()
  integer a = 7, b = -2, z = 0, m
  m = -2147483647 - 1
  WriteLine(a + b, " ", a - b, " ", a * b, " ", a / b, " ", a mod b)
  WriteLine(-a / 2, " ", -a mod 2, " ", a / z, " ", a mod z)
  WriteLine(big + 1, " ", m - 1, " ", m / -1, " ", m mod -1, " ", big * 2)
  WriteLine(a shl 2, " ", b shr 1, " ", a shr 1, " ", 1 shl 31, " ", a shl 32)
  WriteLine(a & 3, " ", a | 8, " ", a ^ 5, " ", ~a, " ", -b, " ", not a, " ", not z)
  WriteLine(abs(b), " ", abs(m), " ", min(a, b), " ", max(a, b))
  WriteLine(a > b, a >= 7, a < b, b <= -2, a == 7, a <> 7)
  WriteLine(2 + a * 3, " ", (2 + a) * 3, " ", a - 3 - 2, " ", a / 2 * 2)
  WriteLine(a + 1, " ", a - 1, " ", a + 0, " ", a == 0, " ", a <> 0)
  WriteLine((a and b) + 1, " ", (z or a) + 1, " ", (z and a) + 0)
  if Noisy(0) and Noisy(1)
    Write("both")
  endif
  WriteLine()
  if Noisy(1) or Noisy(2)
    WriteLine("either")
  endif
end
