// protected declares the procedure public and protected.
protected proc P() end
proc Main() end
