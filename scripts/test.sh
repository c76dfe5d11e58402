#!/usr/bin/env bash
# Builds everything and runs every test: once as released, once for Windows under wine (its
# outputs compared with the Linux build's), once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Installs missing Debian packages first when run as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

# The Windows command line, cross-built with mingw-w64 and run with its tests under wine, which
# needs no display for console programs.
if [ "${CHORDMILL_SKIP_WINDOWS:-0}" != 1 ]; then
    windows_started=$SECONDS
    cmake -S "$root" -B "$root/build-windows" --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCHORDMILL_LINUX_CLI="$root/build/bin/chordmill-cli"
    cmake --build "$root/build-windows" -j"$jobs"
    ctest --test-dir "$root/build-windows" --output-on-failure -j"$jobs"
    echo "The Windows build and its tests took $((SECONDS - windows_started)) s"
fi

if [ "${CHORDMILL_SKIP_SANITIZERS:-0}" != 1 ]; then
    cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCHORDMILL_SANITIZE=ON -DCHORDMILL_BUILD_BENCH=OFF
    cmake --build "$root/build-asan" -j"$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"
fi
