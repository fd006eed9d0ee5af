// Public entries come in name order without regard to case.
public proc zeta() end
public proc Alpha() end
public proc beta() end
proc Main() end
