

#message "line 3 of inc/three_lines.s"
