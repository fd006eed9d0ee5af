proc Main()
  Query(BlockBegLine)                      // a run-time value: its command code
  Set(BlockBegLine, 1)                     // 301: it can only be queried
end
