// Forward declarations leave no code; a later declaration must repeat the
// kind, the result type and the parameter types (not the parameter names).
forward proc Same(integer a)
forward proc Other(integer a)
forward proc Missing()
forward integer proc Result()
forward menu Menu1()
forward keydef Keys

proc Same(integer b) end
proc Other(string a) end
proc Missing(integer a) end
proc Result() end
