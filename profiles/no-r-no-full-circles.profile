# For controls that reject arcs given with R, whole circles and arcs of more than half a turn
# in one block: those arcs become chords, arcs given with I/J/K of up to 180 degrees stay.
convert = r,full,over180
tolerance = 0.002
