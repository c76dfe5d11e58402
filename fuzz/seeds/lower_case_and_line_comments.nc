%
o0042 (lower case and comments after a semicolon)
g21 g90 g17 ; metric, absolute
#101 = 2.5
t1 m06
g00 x10. y0. z5. s1200 m03
g01 z-1. f300.
g03 x0. y10. i-10. j0. ; finish pass
g02 x-10. y0. i0. j-10. (quarter) ; back
G03 X0. Y-10. I10. J0. K0.
N90 F250. G03 X10. Y0. I0. J10. m08
g18 g02 x0. z-1. i-5. k0.
g17 g00 z5.
m30
%
