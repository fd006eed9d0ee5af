// The smallest macro: Main without locals or temporaries has no FRAME, its
// code is the single RET.
proc Main()
end
