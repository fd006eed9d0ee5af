// Lines must be constant strings.
string s[10]
datadef Lines
  "fine"
  s
end
