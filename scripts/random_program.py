#!/usr/bin/env python3
"""Writes random Fanuc-style NC programs whose arcs are exact, for compare_with_rs274.py.

Every program mixes what shop programs do around their arcs: G90/G91 switches (also behind
G21), G61/G64, G92, G91 G28 Z0., tool changes, drilling cycles ended by G80 or a motion code,
block delete, R and IJK arcs in G17/G18/G19, whole turns, helices, depths with six decimals.

    python3 scripts/random_program.py SEED LINES > program.nc
"""
import math
import random
import sys


class Writer:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.lines = []
        self.pos = [0.0, 0.0, 50.0]
        self.incremental = False
        self.known = True
        self.feed_given = False
        self.plane = 17
        self.linear_mode = False

    def emit(self, text):
        self.lines.append(text)

    def num(self, value, decimals=3):
        return f"{value:.{decimals}f}"

    def distance_words(self):
        return "G91" if self.incremental else "G90"

    def set_mode(self, incremental):
        words = []
        if incremental != self.incremental:
            words.append("G91" if incremental else self.rng.choice(["G90", "G21 G90"]))
            self.incremental = incremental
        return " ".join(words)

    def axis_words(self, target, axes, decimals=3):
        words = []
        for axis in axes:
            value = target[axis] - self.pos[axis] if self.incremental else target[axis]
            words.append("XYZ"[axis] + self.num(value, decimals))
        return " ".join(words)

    def rounded(self, target, decimals=3):
        return [round(v, decimals) for v in target]

    def absolute_position(self):
        """Brings every axis to a known place after something left it unknown."""
        target = self.rounded([self.rng.uniform(-40, 40), self.rng.uniform(-40, 40),
                               self.rng.uniform(2, 10)])
        mode = self.set_mode(False)
        self.emit(f"{mode} G00 {self.axis_words(target, (0, 1, 2))}".strip())
        self.linear_mode = True
        self.pos = target
        self.known = True

    def linear(self):
        target = list(self.pos)
        for axis in self.rng.sample((0, 1, 2), self.rng.randint(1, 3)):
            target[axis] += self.rng.uniform(-15, 15)
        decimals = self.rng.choice([3, 3, 6])
        target = self.rounded(target, decimals)
        mode = self.set_mode(self.rng.random() < 0.3)
        feed = ""
        if not self.feed_given or self.rng.random() < 0.2:
            feed = f" F{self.rng.choice([200, 500, 1200])}."
            self.feed_given = True
        code = self.rng.choice(["G01", "G1", ""]) if self.linear_mode else "G01"
        self.linear_mode = True
        self.emit(f"{mode} {code} {self.axis_words(target, (0, 1, 2), decimals)}{feed}".strip())
        self.pos = target

    def arc(self):
        incremental = self.rng.random() < 0.3
        if not self.known and not incremental:
            self.absolute_position()
        plane = self.rng.choice([17, 17, 17, 18, 19])
        u, v, normal = {17: (0, 1, 2), 18: (2, 0, 1), 19: (1, 2, 0)}[plane]
        radius = round(self.rng.uniform(1, 20), 3)
        start_angle = self.rng.uniform(0, 2 * math.pi)
        offset = (-radius * math.cos(start_angle), -radius * math.sin(start_angle))
        offset = (round(offset[0], 3), round(offset[1], 3))
        centre = (self.pos[u] + offset[0], self.pos[v] + offset[1])
        radius = math.hypot(offset[0], offset[1])
        start_angle = math.atan2(-offset[1], -offset[0])
        clockwise = self.rng.random() < 0.5
        whole_turn = self.rng.random() < 0.1
        sweep = 2 * math.pi if whole_turn else self.rng.uniform(0.2, 2 * math.pi - 0.2)
        end_angle = start_angle + (-sweep if clockwise else sweep)
        target = list(self.pos)
        if not whole_turn:
            target[u] = round(centre[0] + radius * math.cos(end_angle), 4)
            target[v] = round(centre[1] + radius * math.sin(end_angle), 4)
            # Keep the end on the circle that the rounded offsets give.
            angle = math.atan2(target[v] - centre[1], target[u] - centre[0])
            target[u] = centre[0] + radius * math.cos(angle)
            target[v] = centre[1] + radius * math.sin(angle)
            target = self.rounded(target, 6)
        helix = self.rng.random() < 0.25
        if helix:
            target[normal] = round(self.pos[normal] - self.rng.uniform(0.5, 3), 6)
        mode = self.set_mode(incremental)
        self.linear_mode = False
        words = [mode]
        if plane != self.plane:
            words.append(f"G{plane}")
            self.plane = plane
        prefix = self.rng.choice(["", "", "G61 ", "G64 "])
        words.append(prefix + ("G02" if clockwise else "G03"))
        axes = [a for a in (0, 1, 2) if a in (u, v) and not whole_turn] + ([normal] if helix else [])
        if axes:
            words.append(self.axis_words(target, sorted(axes), 6))
        use_r = not whole_turn and self.rng.random() < 0.3 and abs(sweep - math.pi) > 0.05
        if use_r:
            r_value = radius if sweep < math.pi else -radius
            words.append("R" + self.num(r_value, 6))
        else:
            letters = {17: "IJ", 18: "KI", 19: "JK"}[plane]
            words.append(f"{letters[0]}{self.num(offset[0])} {letters[1]}{self.num(offset[1])}")
        if not self.feed_given and self.rng.random() < 0.5:
            words.append("F300.")
            self.feed_given = True
        line = " ".join(w for w in words if w)
        if self.rng.random() < 0.1:
            line = "/" + line
        self.emit(line)
        self.pos = target

    def reference_return(self):
        self.emit("G91 G28 Z0.")
        self.incremental = True
        self.known = False
        self.pos[2] = 0.0

    def tool_change(self):
        self.emit(f"T{self.rng.randint(1, 9)} M06")
        self.known = False

    def coordinate_setting(self):
        mode = self.set_mode(False)
        self.emit(f"{mode} G92 X0. Y0.".strip())
        self.pos[0] = self.pos[1] = 0.0

    def drilling(self):
        if not self.known or self.incremental:
            self.absolute_position()
        if self.plane != 17:
            self.emit("G17")
            self.plane = 17
        retract = self.rng.choice(["G98", "G99"])
        r_level = round(self.pos[2] - self.rng.uniform(0.5, 2), 3)
        start_z = self.pos[2]
        holes = [(round(self.rng.uniform(-30, 30), 3), round(self.rng.uniform(-30, 30), 3))
                 for _ in range(self.rng.randint(1, 4))]
        self.linear_mode = True
        self.emit(f"{retract} G81 X{holes[0][0]:.3f} Y{holes[0][1]:.3f} Z{r_level - 5:.3f} "
                  f"R{r_level:.3f} F150.")
        for x, y in holes[1:]:
            self.emit(f"X{x:.3f} Y{y:.3f}")
        self.pos = [holes[-1][0], holes[-1][1], r_level if retract == "G99" else max(start_z, r_level)]
        self.feed_given = True
        self.linear_mode = False
        if self.rng.random() < 0.5:
            self.emit("G80")
        else:
            self.pos[2] = round(self.pos[2] + 5, 3)
            self.emit(f"G00 Z{self.pos[2]:.3f}")

    def program(self, count):
        self.emit("%")
        self.emit("O1000 (RANDOM)")
        self.emit("G21 G17 G40 G49 G80 G90")
        self.emit("G00 X0. Y0. Z50.")
        if self.rng.random() < 0.7:
            self.emit("G01 Z50. F800.")
            self.feed_given = True
        actions = [(self.arc, 10), (self.linear, 8), (self.reference_return, 1),
                   (self.tool_change, 1), (self.coordinate_setting, 1), (self.drilling, 1)]
        weights = [w for _, w in actions]
        while len(self.lines) < count:
            self.rng.choices([a for a, _ in actions], weights)[0]()
        self.emit("M30")
        self.emit("%")
        return "\n".join(self.lines) + "\n"


if __name__ == "__main__":
    sys.stdout.write(Writer(int(sys.argv[1])).program(int(sys.argv[2])))
