// Constant folding follows the editor's 32-bit rules.
proc Main()
    integer i, j
    i = 2 + 3 * 4           // 14
    i = (2 + 3) * 4         // 20
    i = 10 / 0              // warning 1103, then 0
    i = 7 mod -2            // 1
    i = MinInt / -1         // wraps to MinInt
    i = 1 shl 32            // every bit shifted out: 0
    j = i + 0               // the load alone
    j = i + 1               // ends in INC
    j = i == 0              // NOT
    j = i <> 0              // nothing added
    j = 1 and 0             // no jump, no fixup
end
