// Declarations but no code: the header, an empty publics table and no code.
constant Limit = 10
