// orc32: -m -a
// Under -a a menu is declared public: its map line is marked '*' too. No
// publics table is built, so the Publics total is its empty head.
menu Files()
  "&Save", SaveFile()
end
