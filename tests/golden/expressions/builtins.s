// The built-in functions of expressions.
proc Main()
    integer n
    string s[40]
    n = abs(-5)
    n = asc("A")
    s = chr(66)
    n = length("four")
    n = min(3, 1)
    n = max(3, 1)
    n = color(bright white on blue)
    s = chrset("a-c")
    s = tabset("4 8")
    s = str(255, 16)
end
