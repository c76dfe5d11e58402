"""End-to-end benchmark of chordmill-cli: read, interpret, convert and write generated programs.

Each run is its own process, timed from outside; its peak memory comes from the kernel's
accounting for that child. The reference is copying the same input file, measured in the same run.

Usage: bench_cli.py BUILD_BIN_FOLDER [LINES ...]    (default 100000 1000000)
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time


def run(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command} failed with status {status}")
    return elapsed, usage.ru_maxrss * 1024


def count_lines(path):
    with open(path, "rb") as f:
        return sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b""))


def main():
    binaries = pathlib.Path(sys.argv[1])
    sizes = [int(arg) for arg in sys.argv[2:]] or [100_000, 1_000_000]
    cli = binaries / "chordmill-cli"
    generator = binaries / "chordmill-genprog"
    results = {}
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        for lines in sizes:
            program = folder / f"bench_{lines}.nc"
            subprocess.run([str(generator), str(lines), str(program)], check=True)
            input_bytes = program.stat().st_size
            copy_time, _ = run(["cp", str(program), str(folder / "copy.nc")])
            for tolerance in ("0.002", "0.1"):
                output = folder / f"out_{lines}_{tolerance}.nc"
                elapsed, peak = run([str(cli), "-q", "-t", tolerance, "-o", str(output), str(program)])
                output_lines = count_lines(output)
                output_bytes = output.stat().st_size
                results[(lines, tolerance)] = elapsed
                print(f"{lines:>9} lines, tolerance {tolerance:>5}: {elapsed:7.3f} s, "
                      f"{lines / elapsed / 1e6:6.2f} M input lines/s, "
                      f"{output_lines / elapsed / 1e6:6.2f} M output lines/s "
                      f"({output_lines / lines:5.1f}x), "
                      f"{output_bytes / elapsed / 1e6:7.1f} MB/s written, "
                      f"peak {peak / lines:6.0f} bytes/input line "
                      f"(input {input_bytes / lines:4.1f} bytes/line), "
                      f"{elapsed / copy_time:5.1f}x the time of copying the input")
                output.unlink()
    if len(sizes) >= 2:
        small, large = sizes[0], sizes[-1]
        for tolerance in ("0.002", "0.1"):
            ratio = results[(large, tolerance)] / results[(small, tolerance)]
            print(f"tolerance {tolerance}: the {large}-line run took {ratio:.1f}x the "
                  f"{small}-line run ({large / small:.0f}x the lines)")


if __name__ == "__main__":
    main()
