#!/usr/bin/env python3
"""chordmill-cli.exe on a console: what it writes reads right there, Japanese names included.

Wine gives a program a console when it runs on a terminal, so the program runs under
script(1), which makes one; wine's console hands the text on to it as UTF-8. Bytes written
to the console in its own code page would arrive there as other characters.

Usage: console_check.py WINE64 CHORDMILL_CLI_EXE EXAMPLES_FOLDER
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

FOLDER = "部品 加工"
NAME = "日本語の部品"


def main():
    wine, exe, examples = (os.path.abspath(arg) if os.sep in arg else arg for arg in sys.argv[1:4])
    with tempfile.TemporaryDirectory(prefix="chordmill-console-") as root:
        folder = os.path.join(root, FOLDER)
        os.mkdir(folder)
        shutil.copy(os.path.join(examples, "pocket.nc"), os.path.join(folder, NAME + ".nc"))
        command = " ".join(shlex.quote(part) for part in
                           [wine, exe, "--dxf", "Z:" + folder.replace("/", "\\") + "\\" + NAME + ".nc"])
        run = subprocess.run(["script", "-qec", command, "/dev/null"], cwd=root,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        shown = run.stdout.decode("utf-8", errors="replace").replace("\r", "")
        failures = []
        if run.returncode != 0:
            failures.append("exit status %d" % run.returncode)
        for expected in [FOLDER, NAME + "_R01.nc", NAME + ".dxf", "I created multiple files."]:
            if expected not in shown:
                failures.append("the console does not show %r" % expected)
        if not os.path.isfile(os.path.join(folder, NAME + "_R01.nc")):
            failures.append("the converted program was not written")
        if failures:
            print("\n".join(failures))
            print("the console showed:\n" + shown)
            return 1
        print("the console shows the report with its Japanese names")
        return 0


if __name__ == "__main__":
    sys.exit(main())
