// The name after `end` must be the procedure's own.
proc P()
end Q
