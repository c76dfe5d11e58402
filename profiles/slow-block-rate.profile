# For older controls that run plain arcs well but read few blocks a second (about 50, as
# tape-era controls and many retrofits do): only what they lack becomes chords (G18/G19 arcs
# and helices), at a coarser tolerance, and chords too short for their feed are listed.
convert = zx,yz,helix
tolerance = 0.01
max-block-rate = 50
