// Without -m nothing is written for a map.
proc Main()
end
