"""Converts every program in examples/ with chordmill-cli --dxf and reads both drawings with ezdxf.

Each drawing must load without recovery, pass ezdxf's audit without errors or fixes, and hold
exactly the entities that were written into its ENTITIES section, counted per kind and layer
from the file's own text.

Usage: check_examples_dxf.py PATH/TO/chordmill-cli EXAMPLES_FOLDER
"""

import collections
import pathlib
import shutil
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    sys.exit("ezdxf is missing: install the Debian package python3-ezdxf")


def written_entities(path):
    """Kind and layer of every entity in the ENTITIES section, read from the text itself."""
    lines = path.read_text(encoding="ascii").splitlines()
    start = lines.index("ENTITIES") + 1
    counts = collections.Counter()
    i = start
    while i < len(lines) and lines[i] != "ENDSEC":
        if lines[i].strip() == "0" and lines[i + 1] != "ENDSEC":
            kind = lines[i + 1]
            j = i + 2
            while lines[j].strip() != "8":
                j += 1
            layer = lines[j + 1]
            counts[(kind, layer)] += 1
            i = j + 2
        else:
            i += 1
    return counts


def read_entities(path):
    doc = ezdxf.readfile(str(path))  # raises on a file that needs recovery
    auditor = doc.audit()
    if auditor.has_errors or auditor.has_fixes:
        raise AssertionError(f"{path.name}: audit found {len(auditor.errors)} errors, "
                             f"{len(auditor.fixes)} fixes")
    return collections.Counter((e.dxftype(), e.dxf.layer) for e in doc.modelspace())


def main():
    cli, examples = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    programs = sorted(examples.glob("*.nc"))
    if not programs:
        sys.exit(f"no programs in {examples}")
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for program in programs:
            copy = pathlib.Path(folder) / program.name
            shutil.copy(program, copy)
            subprocess.run([str(cli), "--dxf", "-q", str(copy)], check=True)
            for drawing in (copy.with_suffix(".dxf"),
                            copy.with_name(copy.stem + "_R01.dxf")):
                written = written_entities(drawing)
                read = read_entities(drawing)
                if written != read or not written:
                    print(f"{program.name} -> {drawing.name}: wrote {dict(written)}, "
                          f"ezdxf read {dict(read)}")
                    failures += 1
                else:
                    print(f"{drawing.name}: {sum(read.values())} entities, "
                          f"{dict(sorted(read.items()))}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
