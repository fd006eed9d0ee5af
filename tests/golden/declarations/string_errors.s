// An open global string needs its initial text (211, the compile goes on);
// a capacity above 255 cannot be carried by the string instructions (329,
// the compile stops).
string v[]
string u[256]
