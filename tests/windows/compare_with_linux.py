#!/usr/bin/env python3
"""The Windows build writes what the Linux build writes, byte for byte.

Every example is converted by both, with its drawings (--dxf) and to standard output, once
under its own name and once under a Japanese name in a folder whose name has a space; the
pocket is also drawn as an SVG picture. The Windows program is given Windows paths (drive
letter, backslashes). Exit codes, the files written and their bytes must be the same.

Usage: compare_with_linux.py LINUX_CLI WINE64 WINDOWS_CLI_EXE EXAMPLES_FOLDER
"""
import os
import shutil
import subprocess
import sys
import tempfile

JAPANESE_FOLDER = "加工 データ"
JAPANESE_SUFFIX = "_部品"


def windows_path(path):
    # Wine's drive Z: is the root of the Linux file system.
    return "Z:" + path.replace("/", "\\")


def files_in(folder):
    return {name: open(os.path.join(folder, name), "rb").read() for name in sorted(os.listdir(folder))}


def main():
    linux_cli, wine, windows_cli, examples = (os.path.abspath(arg) if os.sep in arg else arg
                                              for arg in sys.argv[1:5])
    programs = sorted(name for name in os.listdir(examples)
                      if os.path.isfile(os.path.join(examples, name)) and not name.startswith("."))
    failures = []
    compared = 0
    with tempfile.TemporaryDirectory(prefix="chordmill-compare-") as root:
        for side in ("linux", "windows"):
            for folder in ("plain", JAPANESE_FOLDER):
                os.makedirs(os.path.join(root, side, folder))
        runs = []
        for program in programs:
            stem, ext = os.path.splitext(program)
            runs.append(("plain", program, ["--dxf"]))
            runs.append((JAPANESE_FOLDER, stem + JAPANESE_SUFFIX + ext, ["--dxf"]))
            runs.append(("plain", program, ["--stdout"]))
            if program == "pocket.nc":
                runs.append((JAPANESE_FOLDER, stem + JAPANESE_SUFFIX + ext,
                             ["--picture", "図 " + stem + ".svg", "--view", "iso"]))
        for folder, name, options in runs:
            results = {}
            for side in ("linux", "windows"):
                where = os.path.join(root, side, folder)
                source = os.path.join(examples, name.replace(JAPANESE_SUFFIX, ""))
                target = os.path.join(where, name)
                if not os.path.exists(target):
                    shutil.copy(source, target)
                if side == "linux":
                    command = [linux_cli, "-q"] + options + [target]
                else:
                    command = [wine, windows_cli, "-q"] + options + [windows_path(target)]
                run = subprocess.run(command, cwd=where, stdin=subprocess.DEVNULL,
                                     capture_output=True, timeout=300)
                results[side] = run
            label = "%s/%s %s" % (folder, name, " ".join(options))
            if results["linux"].returncode != results["windows"].returncode:
                failures.append("%s: exit %d on Linux, %d on Windows\n%s" % (
                    label, results["linux"].returncode, results["windows"].returncode,
                    results["windows"].stderr.decode("utf-8", "replace")))
            if "--stdout" in options:
                compared += 1
                if results["linux"].stdout != results["windows"].stdout:
                    failures.append("%s: standard output differs" % label)
        for folder in ("plain", JAPANESE_FOLDER):
            linux = files_in(os.path.join(root, "linux", folder))
            windows = files_in(os.path.join(root, "windows", folder))
            if sorted(linux) != sorted(windows):
                failures.append("%s: Linux wrote %s, Windows %s" % (folder, sorted(linux), sorted(windows)))
            for name in sorted(set(linux) & set(windows)):
                compared += 1
                if linux[name] != windows[name]:
                    failures.append("%s/%s differs" % (folder, name))
    if failures:
        print("\n".join(failures))
        return 1
    print("%d outputs of %d examples are the same bytes on Linux and Windows" % (compared, len(programs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
