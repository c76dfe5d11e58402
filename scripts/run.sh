#!/usr/bin/env bash
# Builds the command line front end when needed and runs it with the given arguments
# (by default it converts examples/pocket.nc, writing examples/pocket_R01.nc or the next
# free number).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
if [ ! -x "$root/build/bin/chordmill-cli" ] || [ -n "$(find "$root/src" "$root/CMakeLists.txt" -newer "$root/build/bin/chordmill-cli" -print -quit)" ]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$root/build" -j"$(nproc)" --target chordmill-cli >/dev/null
fi
if [ $# -eq 0 ]; then
    set -- "$root/examples/pocket.nc"
fi
exec "$root/build/bin/chordmill-cli" "$@"
