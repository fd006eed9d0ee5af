// orc32: -a
// 13 bytes before the public procedure: a full line of 12 ending with ", ",
// then one item. The public procedure's 12 bytes end the code: that full
// line has no ", ".
proc Before()
  Message("thirtee")
end

public proc After()
  Message("twelve")
end
