// A capacity above 255 cannot be carried by the string instructions.
string u[256]
