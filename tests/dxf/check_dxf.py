"""Reads the drawings that chordmill-dxf-sample writes for a few small programs with ezdxf.

Every drawing must load without recovery, close every section and table it opens, pass ezdxf's
audit without errors or fixes, declare our layers, and hold exactly the entities its program
should give, counted per kind and layer.

Usage: check_dxf.py PATH/TO/chordmill-dxf-sample
"""

import collections
import io
import pathlib
import subprocess
import sys
import tempfile

try:
    import ezdxf
    from ezdxf.lldxf.tagger import ascii_tags_loader
except ImportError:
    sys.exit("ezdxf is missing: install the Debian package python3-ezdxf "
             "(scripts/install-deps.sh does it when run as root)")

LAYERS = {"Center", "Circle", "Move", "Line", "Arc", "Nomal", "Compensation", "Cycle", "Other"}

SAMPLES = {
    "moves_and_arcs": (
        [
            "G90 G00 X10. Y5.",
            "G01 X20. F100",
            "G03 X30. Y15. I0 J10.",  # quarter arc, start angle -90 written as 270
            "G02 X20. Y25. I-10. J0",
            "G02 I0 J-10.",  # back at its start: a circle
            "G41 D1 G01 X0",
            "G40 G00 Z100.",
        ],
        {("LINE", "Center"): 2, ("LINE", "Move"): 2, ("LINE", "Nomal"): 1,
         ("ARC", "Nomal"): 2, ("CIRCLE", "Nomal"): 1, ("LINE", "Compensation"): 1},
    ),
    "canned_cycles": (
        [
            "(T1 D=8.)",
            "G00 X10. Y10.",
            "G81 X10. Y10. Z-5. R2. F100",
            "X30.",
            "G80",
            "(T2 R=1.)",  # corner radius only: no diameter, so the hole is a point
            "G82 X50. Y10. Z-5. R2. P100",
            "G80",
        ],
        {("LINE", "Center"): 2, ("LINE", "Move"): 8, ("CIRCLE", "Cycle"): 2,
         ("POINT", "Cycle"): 1},
    ),
    "other_planes_and_missing_centre": (
        [
            "G00 X0 Y0 Z0",
            "G18 G02 X10. Z0 I5. K0 F100",
            "G19 G03 Y10. Z0 J5. K0",
            "G17 G01 X20.",
            "G02 X30.",  # no centre given: its chord
        ],
        {("LINE", "Center"): 2, ("LINE", "Move"): 1, ("LINE", "Nomal"): 4},
    ),
    "no_x_or_y": (["M03 S1000", "G01 Z-5. F100", "M30"], {}),
}


def check_structure(drawing):
    """ezdxf's loader forgives an unclosed table or section; this check does not."""
    text = drawing.read_bytes().decode("ascii")
    problems = [] if text.endswith("\r\n") else ["the file does not end with CR LF"]
    closes = {"ENDSEC": "SECTION", "ENDTAB": "TABLE"}
    open_blocks = []
    last = None
    for tag in ascii_tags_loader(io.StringIO(text, newline=None)):
        if tag.code != 0:
            continue
        last = tag.value
        if last in ("SECTION", "TABLE"):
            if open_blocks != ([] if last == "SECTION" else ["SECTION"]):
                problems.append(f"{last} opened inside {open_blocks}")
            open_blocks.append(last)
        elif last in closes:
            if open_blocks[-1:] != [closes[last]]:
                problems.append(f"{last} closes {open_blocks}")
            del open_blocks[-1:]
        elif not open_blocks and last != "EOF":
            problems.append(f"{last} outside any section")
    if open_blocks or last != "EOF":
        problems.append(f"ends with {last} while {open_blocks} is open")
    return problems


def check_header(doc):
    problems = []
    declared = {layer.dxf.name for layer in doc.layers}
    if not LAYERS <= declared:
        problems.append(f"layers not declared: {sorted(LAYERS - declared)}")
    elif doc.layers.get("Center").dxf.linetype != "CENTER":
        problems.append("layer Center does not use the line type CENTER")
    if "CENTER" not in doc.linetypes or len(doc.linetypes.get("CENTER").pattern_tags.tags) == 0:
        problems.append("line type CENTER has no dash pattern")
    return problems


def check_sample(sample_program, folder, name, program, expected):
    source = folder / f"{name}.nc"
    drawing = folder / f"{name}.dxf"
    source.write_text("\n".join(program) + "\n")
    run = subprocess.run([sample_program, str(source), str(drawing)], capture_output=True, text=True)
    if run.returncode != 0:
        return [f"chordmill-dxf-sample failed ({run.returncode}): {run.stderr.strip()}"]

    try:
        doc = ezdxf.readfile(drawing)
    except ezdxf.DXFStructureError as error:
        return [f"not a readable DXF file: {error}"]
    problems = check_structure(drawing)
    if doc.dxfversion != "AC1009":
        problems.append(f"DXF version {doc.dxfversion}")
    # Count before the audit, which may add or remove entities while it repairs.
    counts = collections.Counter((entity.dxftype(), entity.dxf.layer)
                                 for entity in doc.modelspace())
    auditor = doc.audit()
    problems += [f"audit error: {entry.message}" for entry in auditor.errors]
    problems += [f"audit fix: {entry.message}" for entry in auditor.fixes]
    problems += check_header(doc)
    if counts != collections.Counter(expected):
        problems.append(f"entities {dict(counts)}, expected {expected}")
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sample_program = sys.argv[1]
    failed = 0
    with tempfile.TemporaryDirectory(prefix="chordmill-dxf-") as folder:
        for name, (program, expected) in SAMPLES.items():
            problems = check_sample(sample_program, pathlib.Path(folder), name, program, expected)
            print(f"{'FAIL' if problems else 'ok  '} {name}")
            for problem in problems:
                print(f"     {problem}")
            failed += bool(problems)
    print(f"{len(SAMPLES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
