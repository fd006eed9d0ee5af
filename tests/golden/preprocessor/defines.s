// orc32: -dLevel=3
// #define declares integer constants; #if reads them back.
#define A 'a'
#if A == 97
#message "A is 97"
#else
#error "A is not 97"
#endif

#define Sum 2 + 3 * 4
#define Product (2 + 3) * 4
#if Sum == 14 and Product == 20 and 7 mod -2 == 1
#message "precedence as in expressions"
#endif

// A name given with -d is an integer constant like a #define.
#if Level == 3
#message "Level from the command line is 3"
#endif

#define Twice Level * 2
#if Twice <> 6
#error "Twice is not 6"
#endif

// Folding a division by zero warns and gives 0.
#define Broken 10 / 0
#if Broken == 0
#message "10 / 0 folded to 0"
#endif

// A directive's constant is compiled as any constant expression is, built-in
// functions included.
#if length("abc") == 3 and abs(-2) == 2 and color(white on blue) == 23
#message "built-in functions in #if"
#endif
