proc Main()
end
#include "inc/three_lines.s"