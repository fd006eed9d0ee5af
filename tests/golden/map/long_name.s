// orc32: -m
// A binary block is refused (the compile fails, the map stays); its map
// line is named after its 70-character file name, cut to "..." and the
// last 62 characters.
proc Main()
end

binary "binary_block_contents_named_long_enough_to_be_cut_in_the_map_files.bin"
  proc Inside() : 0
end
