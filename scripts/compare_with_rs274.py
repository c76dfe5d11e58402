#!/usr/bin/env python3
"""Holds converted programs against their originals with an independent interpreter.

Runs LinuxCNC's standalone interpreter (rs274, Debian package linuxcnc-uspace) on a program
and on its conversion, and compares the canonical moves: every move that is no arc must be
the same, and every ARC_FEED of the original must become straight feeds whose vertices lie on
that arc and end on its end point, or stay arcs on it where the run kept or rewrote it. A local
check while working; the test suite does not need it.

    python3 scripts/compare_with_rs274.py build/bin/chordmill-cli PROGRAM.nc [...] [-t 0.002]
        [--options "--keep xy"]
"""
import argparse
import math
import os
import re
import subprocess
import sys
import tempfile

MOVE = re.compile(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|SET_G92_OFFSET)\(([^)]*)\)")
PLANE = re.compile(r"SELECT_PLANE\(CANON_PLANE_(XY|YZ|XZ)\)")


DWELL_IN_X = re.compile(r"(G0?4\s*)X")


def canonical_moves(path, tool_table):
    """The moves rs274 prints for a program: (kind, numbers, plane). A Fanuc dwell in X is
    given to it as P, the only form it reads."""
    with open(path, encoding="latin-1") as source:
        text = DWELL_IN_X.sub(r"\1P", source.read())
    # Beside the tool table, in the run's own folder: nothing lands beside the program.
    readable = os.path.join(os.path.dirname(tool_table), os.path.basename(path) + ".ngc")
    with open(readable, "w", encoding="latin-1") as target:
        target.write(text)
    # It echoes comments as they are: a program in Shift-JIS is no UTF-8.
    result = subprocess.run(["rs274", "-g", "-t", tool_table, readable], capture_output=True,
                            text=True, encoding="latin-1", check=False)
    moves, plane, position = [], "XY", None
    for line in result.stdout.splitlines():
        found = PLANE.search(line)
        if found:
            plane = found.group(1)
        found = MOVE.search(line)
        if found:
            numbers = [float(v) for v in found.group(2).split(",")]
            # A new motion mode without axis words makes it print a move that goes nowhere.
            if found.group(1) in ("STRAIGHT_TRAVERSE", "STRAIGHT_FEED"):
                if position == tuple(numbers[:3]):
                    continue
                position = tuple(numbers[:3])
            elif found.group(1) == "ARC_FEED":
                position = arc_geometry(numbers, plane)[0]
            else:
                position = None
            moves.append((found.group(1), numbers, plane))
    # It stops at the first block it cannot run and names it after a line without a number.
    lines = result.stdout.splitlines() + result.stderr.splitlines()
    canonical = re.compile(r"^\s*\d+ N")
    error = next((f"{lines[k]}: {lines[k + 1]}" for k in range(len(lines) - 1)
                  if lines[k] and not canonical.match(lines[k]) and lines[k] != "executing"),
                 None)
    return moves, error


def arc_geometry(numbers, plane):
    """End point (x, y, z), the centre and the indexes of the plane's two axes, both in the
    order rs274 gives them (for XZ: Z, then X), in which its rotation counts positive
    counter-clockwise."""
    first_end, second_end, first_centre, second_centre, _, axis_end = numbers[:6]
    centre = (first_centre, second_centre)
    if plane == "XY":
        return (first_end, second_end, axis_end), centre, (0, 1)
    if plane == "YZ":
        return (axis_end, first_end, second_end), centre, (1, 2)
    return (second_end, axis_end, first_end), centre, (2, 0)


def spiral_radius(start, point, end, centre, axes, rotation):
    """The radius the control moves at point's angle: an end point off the circle makes the
    radius change evenly with the angle turned, from the start's to the end's."""
    def angle(p):
        return math.atan2(p[axes[1]] - centre[1], p[axes[0]] - centre[0])

    def radius(p):
        return math.dist((p[axes[0]], p[axes[1]]), centre)

    turn = 1 if rotation > 0 else -1
    sweep = (turn * (angle(end) - angle(start))) % (2 * math.pi) or 2 * math.pi
    fraction = min(1.0, (turn * (angle(point) - angle(start))) % (2 * math.pi) / sweep)
    return radius(start) + fraction * (radius(end) - radius(start))


def same_point(a, b):
    """rs274 prints four decimals: sums of increments may round to the next unit."""
    return all(abs(p - q) <= 0.00011 for p, q in zip(a, b))


def compare(original, converted, tolerance):
    """The first difference in words, or None."""
    i = j = 0
    start = None
    offset = (0.0, 0.0, 0.0)
    while i < len(original):
        kind, numbers, plane = original[i]
        if kind == "SET_G92_OFFSET":
            if (j >= len(converted) or converted[j][0] != kind
                    or not same_point(converted[j][1][:3], numbers[:3])):
                return f"move {i}: {kind}{numbers[:3]} is missing from the converted program"
            # The tool stays where it is; its coordinates shift by the change of the offset.
            if start is not None:
                start = tuple(s - (n - o) for s, n, o in zip(start, numbers[:3], offset))
            offset = tuple(numbers[:3])
            i, j = i + 1, j + 1
            continue
        if kind != "ARC_FEED":
            if j >= len(converted):
                return f"move {i}: the converted program ends early"
            other_kind, other, _ = converted[j]
            if other_kind != kind or not same_point(numbers[:3], other[:3]):
                return f"move {i}: {kind}{numbers[:3]} became {other_kind}{other[:3]}"
            start = tuple(numbers[:3])
            i, j = i + 1, j + 1
            continue
        end, centre, axes = arc_geometry(numbers, plane)
        rotation, arc_start = numbers[4], start
        if j < len(converted) and converted[j][0] == "ARC_FEED":
            # A kept arc, or its pieces: arcs in its plane about its centre (as printed), turning
            # its way less than a whole turn each, ending on it, the last on its end.
            while True:
                if j >= len(converted) or converted[j][0] != "ARC_FEED":
                    return f"move {i}: the pieces of an arc end early"
                _, other, other_plane = converted[j]
                piece_end, piece_centre, _ = arc_geometry(other, other_plane)
                j += 1
                if (other_plane != plane or other[4] != rotation and abs(other[4]) != 1
                        or (other[4] > 0) != (rotation > 0)
                        or math.dist(piece_centre, centre) > 0.0003):
                    return f"move {i}: the arc {numbers} became the arc {other}"
                if same_point(piece_end, end):
                    break
                off = abs(math.dist((piece_end[axes[0]], piece_end[axes[1]]), centre)
                          - spiral_radius(arc_start, piece_end, end, centre, axes, rotation))
                if arc_start is None or off > 0.0003:
                    return f"move {i}: a piece ends at {piece_end}, off the arc"
            start = end
            i += 1
            continue
        previous = start

        def chord_strays(point):
            """Whether the chord from the previous vertex to point strays from the arc by more
            than the tolerance (and the 5 % the rounding of its ends may add) at its middle."""
            if previous is None:
                return False
            middle = tuple((a + b) / 2 for a, b in zip(previous, point))
            off = abs(spiral_radius(arc_start, middle, end, centre, axes, rotation)
                      - math.dist((middle[axes[0]], middle[axes[1]]), centre))
            return off > 1.05 * tolerance + 0.0003

        while True:
            if j >= len(converted):
                return f"move {i}: the chords of an arc end early"
            other_kind, other, _ = converted[j]
            if other_kind != "STRAIGHT_FEED":
                return f"move {i}: an arc became {other_kind}"
            point = tuple(other[:3])
            j += 1
            if chord_strays(point):
                return f"move {i}: the chord to {point} strays from the arc beyond the tolerance"
            previous = point
            if same_point(point, end):
                break
            # Without a start (the first move) the end's radius is all there is.
            expected = (math.dist((end[axes[0]], end[axes[1]]), centre) if arc_start is None
                        else spiral_radius(arc_start, point, end, centre, axes, rotation))
            off = abs(math.dist((point[axes[0]], point[axes[1]]), centre) - expected)
            # rs274 prints the centre, start and end with four decimals too: each radius the
            # spiral is drawn from may be off by a little.
            if off > 0.0003:
                return f"move {i}: chord vertex {point} lies {off:.6f} off the arc"
        # A last vertex that prints on the end point leaves a closing chord that ends there too.
        while (j < len(converted) and converted[j][0] == "STRAIGHT_FEED"
               and same_point(converted[j][1][:3], end)):
            j += 1
        start = end
        i += 1
    if j != len(converted):
        return f"the converted program has {len(converted) - j} moves more"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli")
    parser.add_argument("programs", nargs="+")
    parser.add_argument("-t", "--tolerance", default="0.002")
    parser.add_argument("--options", default="",
                        help="more options for chordmill-cli, such as \"--keep xy\"")
    parser.add_argument("--tool-diameter", type=float, default=0.0,
                        help="diameter of tools 1 to 99, which cutter compensation offsets by")
    args = parser.parse_args()
    failures = 0
    for program in args.programs:
        with tempfile.TemporaryDirectory() as folder:
            tool_table = os.path.join(folder, "tools.tbl")
            with open(tool_table, "w", encoding="ascii") as table:
                for tool in range(1, 100):
                    table.write(f"T{tool} P{tool} D{args.tool_diameter}\n")
            converted = os.path.join(folder, "converted.ngc")
            run = subprocess.run([args.cli, "-q", "-t", args.tolerance, *args.options.split(),
                                  "-o", converted, program],
                                 capture_output=True, text=True, check=False)
            if run.returncode != 0:
                print(f"{program}: refused: {run.stderr.strip().splitlines()[0]}")
                continue
            before, error = canonical_moves(program, tool_table)
            if error:
                print(f"{program}: rs274 cannot read it: {error}")
                continue
            after, error = canonical_moves(converted, tool_table)
            difference = error or compare(before, after, float(args.tolerance))
            arcs = sum(1 for move in before if move[0] == "ARC_FEED")
            print(f"{program}: {len(before)} moves, {arcs} arcs: {difference or 'same motion'}")
            failures += difference is not None
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
