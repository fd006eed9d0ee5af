// A dll block needs at least one procedure.
dll "x"
end
