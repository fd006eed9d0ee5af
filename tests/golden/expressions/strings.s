// Constant strings join and compare while compiling; a one-character literal
// is a character inside a procedure.
string Greeting[20] = "ab" + "cd"

proc Main()
    string s[10], t[10]
    integer n
    s = "x" + "y"
    n = "abc" < "abd"
    t = s[2..5]
    t = s[5..3]
    n = "abc" == "abc"
end
