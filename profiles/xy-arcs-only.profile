# For controls that run arcs in the XY plane (G17) only, as many small router, plasma and
# laser controllers do: arcs in G18/G19 and helices become chords, every other arc stays.
convert = zx,yz,helix
tolerance = 0.005
