# For older single-quadrant controls, whose arcs may not cross a quadrant boundary and need
# their centre as I/J/K: every arc is cut at the quadrant boundaries, helices become chords.
convert = helix
rewrite = ijk,quadrant
