// Public procedures take no parameters outside .si sources; protected is
// public with the protected mark.
public proc P(integer a)
end

protected proc Q()
end
