#!/usr/bin/env bash
# Builds what is needed and opens the window with an NC program already dropped:
# examples/pocket.nc, or the file or folder given.
#   scripts/run.sh [FILE|FOLDER]
#   scripts/run.sh --cli [ARGS]   the command line front end instead (by default it converts
#                                 examples/pocket.nc, writing examples/pocket_R01.nc or the
#                                 next free number)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
target=chordmill
if [ "${1:-}" = --cli ]; then
    shift
    target=chordmill-cli
fi
binary="$root/build/bin/$target"
if [ ! -x "$binary" ] || [ -n "$(find "$root/src" "$root/resources" "$root/CMakeLists.txt" -newer "$binary" -print -quit)" ]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$root/build" -j"$(nproc)" --target "$target" >/dev/null
fi
if [ $# -eq 0 ]; then
    set -- "$root/examples/pocket.nc"
fi
exec "$binary" "$@"
