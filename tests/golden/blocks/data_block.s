// A data block of one line "abc": the count, the table a b c and eleven
// zeros, then the nibbles 0,3 (length), 0, 1, 2 and a zero to complete the
// byte: 19 bytes.
datadef Letters
  "abc"
end Letters

// A run of 20 equal bytes: a run of 17 (15, 15, code), then one of 3 (15, 1, code).
datadef Runs
  "xxxxxxxxxxxxxxxxxxxx"
end

// Two equal bytes outside the table: 15, 0, 14, h, l. The letters a to n
// fill the table and come before 'z'.
datadef Outside
  "abcdefghijklmn"
  "abcdefghijklmn"
  "zz"
  ""                                        // an empty line is its length alone
end

// Constant expressions and directives between the lines.
constant kWord = 2
datadef Mixed
  "one " + "two"
#if kWord == 2
  "two"
#else
  "none"
#endif
end

proc Main()
  InsertData(Letters)                       // the block's address, through a fixup
  InsertData(Runs)
  InsertData(Outside)
  InsertData(Mixed)
end
