# For controls that run arcs, but not those given with R, nor whole circles or arcs of more
# than half a turn in one block: every arc stays an arc, and those are written anew with
# I/J/K in pieces of at most 180 degrees.
convert = none
rewrite = ijk,half
tolerance = 0.002
