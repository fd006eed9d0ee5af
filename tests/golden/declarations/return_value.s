// Bodies that can end without returning a value: the integer one just
// returns, the string one returns the empty string.
integer proc F()
end

string proc G()
end
