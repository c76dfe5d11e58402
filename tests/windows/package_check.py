#!/usr/bin/env python3
"""scripts/package-windows.sh makes a zip that works where it is unpacked.

Usage: package_check.py PACKAGE_SCRIPT BUILD_FOLDER WINE64 VERSION
"""
import os
import subprocess
import sys
import tempfile
import zipfile


def main():
    script, build, wine, version = sys.argv[1:5]
    name = "chordmill-%s-windows-x64" % version
    with tempfile.TemporaryDirectory(prefix="chordmill-package-") as root:
        subprocess.run(["bash", script, build, root], check=True, stdout=subprocess.DEVNULL)
        archive = os.path.join(root, name + ".zip")
        failures = []
        with zipfile.ZipFile(archive) as package:
            names = set(package.namelist())
            for expected in ["chordmill-cli.exe", "drop-to-convert.cmd", "README.md",
                             "TempFile/Hedder.dat", "TempFile/Footer.dat", "examples/pocket.nc"]:
                if name + "/" + expected not in names:
                    failures.append("the package lacks " + expected)
            command_file = package.read(name + "/drop-to-convert.cmd")
            if b"\r\n" not in command_file or command_file.replace(b"\r\n", b"").count(b"\n"):
                failures.append("drop-to-convert.cmd must end its lines in CR LF")
            package.extractall(root)
        # Run from where it was unpacked, on a copy of an example: the drawings need TempFile\.
        unpacked = os.path.join(root, name)
        work = os.path.join(root, "job")
        os.mkdir(work)
        with open(os.path.join(unpacked, "examples", "helix.nc"), "rb") as source:
            with open(os.path.join(work, "helix.nc"), "wb") as target:
                target.write(source.read())
        run = subprocess.run([wine, os.path.join(unpacked, "chordmill-cli.exe"), "-q", "--dxf",
                              "helix.nc"], cwd=work, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=120)
        if run.returncode != 0:
            failures.append("the unpacked program failed: " + run.stderr.decode("utf-8", "replace"))
        for written in ["helix_R01.nc", "helix.dxf", "helix_R01.dxf"]:
            if not os.path.isfile(os.path.join(work, written)):
                failures.append("the unpacked program did not write " + written)
        if failures:
            print("\n".join(failures))
            return 1
        print("%s.zip holds the program, TempFile, the README and the examples, and runs" % name)
        return 0


if __name__ == "__main__":
    sys.exit(main())
