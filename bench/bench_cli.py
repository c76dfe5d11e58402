"""End-to-end benchmark of chordmill-cli: read, interpret, convert and write generated programs.

Each run is its own process, timed from outside; its peak memory comes from the kernel's
accounting for that child. The references are measured in the same run: `cat` copying the
converted program (what writing its bytes costs at least) and the plain run for --dxf.

Besides the generated program of each size, a chord-heavy one (quarter circles of large radius,
helices, G18/G19 and G91 sections: some 40 chord lines an input line) is converted at the first
size, and with --whole the window's run (chordmill-measure-window, up to its tool path built)
and --picture are measured at the last size, where both hold the whole program.

Usage: bench_cli.py BUILD_BIN_FOLDER [LINES ...] [--dxf-max-lines N] [--repeat N] [--whole]
       (default 100000 1000000; --repeat keeps the fastest of N runs, for a machine whose speed
       varies from run to run)
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time


REPEAT = 1


def run(command, stdout=subprocess.DEVNULL, prepare=lambda: None):
    """The fastest of REPEAT runs and the largest peak among them; prepare runs before each."""
    runs = []
    for _ in range(REPEAT):
        prepare()
        runs.append(run_once(command, stdout))
    return min(elapsed for elapsed, _ in runs), max(peak for _, peak in runs)


def run_once(command, stdout):
    # The generated programs draw warnings (arcs off their circle, coarse tolerances).
    if hasattr(stdout, "seek"):
        stdout.seek(0)
        stdout.truncate()
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=stdout, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command} failed with status {status}")
    return elapsed, usage.ru_maxrss * 1024


def count_lines(path):
    with open(path, "rb") as f:
        return sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b""))


def cat_time(source, target):
    with open(target, "wb") as out:
        elapsed, _ = run(["cat", str(source)], stdout=out)
    target.unlink()
    return elapsed


def bench_size(cli, generator, folder, lines, with_dxf):
    program = folder / f"bench_{lines}.nc"
    subprocess.run([str(generator), str(lines), str(program)], check=True)
    result = {}

    output = folder / "out.nc"
    elapsed, peak = run([str(cli), "-q", "-t", "0.002", "-o", str(output), str(program)])
    output_lines = count_lines(output)
    cat = cat_time(output, folder / "copy.nc")
    result.update(plain=elapsed, peak=peak)
    print(f"{lines:>9} lines at 0.002: {elapsed:7.3f} s, "
          f"{output_lines / elapsed / 1e6:6.2f} M output lines/s ({output_lines / lines:4.1f}x, "
          f"{output.stat().st_size / 1e6:6.1f} MB), {elapsed / cat:5.1f}x `cat` of the output "
          f"({cat:.3f} s), peak {peak / 1e6:7.1f} MB")
    output.unlink()

    elapsed, peak = run([str(cli), "-q", "-t", "0.1", "-o", str(output), str(program)])
    result.update(coarse=elapsed)
    print(f"{lines:>9} lines at 0.1:   {elapsed:7.3f} s, {lines / elapsed / 1e6:6.2f} M input lines/s, "
          f"peak {peak / 1e6:7.1f} MB")
    output.unlink()

    if with_dxf:
        drawn = folder / "dxf"

        def fresh_folder():
            # Each run writes its files beside a copy of the program of its own.
            shutil.rmtree(drawn, ignore_errors=True)
            drawn.mkdir()
            shutil.copy(program, drawn / program.name)

        elapsed, peak = run([str(cli), "-q", "--dxf", "-t", "0.002", str(drawn / program.name)],
                            prepare=fresh_folder)
        print(f"{lines:>9} lines at 0.002 with --dxf: {elapsed:7.3f} s, "
              f"{elapsed / result['plain']:5.1f}x the plain run, peak {peak / 1e6:7.1f} MB")
        shutil.rmtree(drawn)
    program.unlink()
    return result


def write_chord_heavy(path, lines):
    """Whole circles in quarters of radius 15 to 24, by turns flat, helical, in G18, in G19 and
    in G91; each circle ends where it began, so the program stays in a small box."""
    out = ["%", "O1000", "G21 G17 G90 G94", "G00 X0. Y0. Z5.", "G01 Z0. F800."]
    quarter_ends = [(1, -1), (2, 0), (1, 1), (0, 0)]  # from the circle's start, in radii
    circle = 0
    while len(out) < lines:
        radius = 15 + circle % 10
        kind = circle % 5
        plane, u, v, cu, cv = [("G17", "X", "Y", "I", "J"), ("G17", "X", "Y", "I", "J"),
                               ("G18", "X", "Z", "I", "K"), ("G19", "Y", "Z", "J", "K"),
                               ("G17", "X", "Y", "I", "J")][kind]
        incremental = kind == 4
        out.append(f"{plane} {'G91' if incremental else 'G90'}")
        previous = (0, 0)
        for step, (a, b) in enumerate(quarter_ends):
            su, sv = previous
            # The centre lies one radius along u from the circle's start.
            cu_off = radius - su * radius
            cv_off = -sv * radius
            eu, ev = a * radius, b * radius
            helix = f" Z{-0.05 * (step + 1):.3f}" if kind == 1 else ""
            if incremental:
                words = f"X{eu - su * radius:.3f} Y{ev - sv * radius:.3f}"
            else:
                words = f"{u}{eu:.3f} {v}{ev:.3f}"
            out.append(f"G03 {words}{helix} {cu}{cu_off:.3f} {cv}{cv_off:.3f}")
            previous = (a, b)
        out.append("G90 G17 G00 X0. Y0. Z0.")
        circle += 1
    out.append("M30")
    out.append("%")
    path.write_text("\n".join(out[:lines]) + "\n")


def bench_chord_heavy(cli, folder, lines):
    program = folder / f"chord_heavy_{lines}.nc"
    write_chord_heavy(program, lines)
    output = folder / "out.nc"
    elapsed, peak = run([str(cli), "-q", "-t", "0.002", "-o", str(output), str(program)])
    output_lines = count_lines(output)
    cat = cat_time(output, folder / "copy.nc")
    print(f"{lines:>9} chord-heavy lines at 0.002: {elapsed:7.3f} s, "
          f"{output_lines / lines:4.1f}x the lines ({output.stat().st_size / 1e6:6.1f} MB), "
          f"{elapsed / cat:5.1f}x `cat` of the output ({cat:.3f} s), peak {peak / 1e6:7.1f} MB")
    output.unlink()
    program.unlink()


def bench_whole_program(binaries, generator, folder, lines):
    """The runs that hold the whole program: the window and the picture."""
    program = folder / f"bench_{lines}.nc"
    subprocess.run([str(generator), str(lines), str(program)], check=True)
    picture = folder / "path.png"
    elapsed, peak = run([str(binaries / "chordmill-cli"), "-q", "--stdout", "--picture",
                         str(picture), "--force", str(program)])
    print(f"{lines:>9} lines with --picture: {elapsed:7.3f} s, peak {peak / 1e6:7.1f} MB")
    window = binaries / "chordmill-measure-window"
    if window.exists():
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        # The tool path is built too: the window holds it beside both programs.
        result = subprocess.run([str(window), "--tool-path", str(program)], capture_output=True,
                                text=True, env=environment, check=True)
        print(f"{lines:>9} lines in the window: " + result.stdout.strip().replace("\n", "; "))
    program.unlink()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binaries", type=pathlib.Path)
    parser.add_argument("sizes", type=int, nargs="*", default=[100_000, 1_000_000])
    parser.add_argument("--dxf-max-lines", type=int, default=None,
                        help="leave --dxf out for larger programs")
    parser.add_argument("--repeat", type=int, default=1,
                        help="run each measurement this many times and keep the fastest")
    parser.add_argument("--whole", action="store_true",
                        help="also measure the window and --picture at the last size")
    args = parser.parse_args()
    global REPEAT
    REPEAT = max(1, args.repeat)
    cli = args.binaries / "chordmill-cli"
    generator = args.binaries / "chordmill-genprog"
    results = {}
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        for lines in args.sizes:
            with_dxf = args.dxf_max_lines is None or lines <= args.dxf_max_lines
            results[lines] = bench_size(cli, generator, folder, lines, with_dxf)
        bench_chord_heavy(cli, folder, args.sizes[0])
        if args.whole:
            bench_whole_program(args.binaries, generator, folder, args.sizes[-1])
    if len(args.sizes) >= 2:
        small, large = args.sizes[0], args.sizes[-1]
        for key, name in (("plain", "0.002"), ("coarse", "0.1")):
            ratio = results[large][key] / results[small][key]
            print(f"tolerance {name}: the {large}-line run took {ratio:.1f}x the "
                  f"{small}-line run ({large / small:.0f}x the lines)")
        print(f"peak memory: {results[small]['peak'] / 1e6:.1f} MB at {small} lines, "
              f"{results[large]['peak'] / 1e6:.1f} MB at {large} lines "
              f"({results[large]['peak'] / results[small]['peak']:.2f}x)")


if __name__ == "__main__":
    main()
