#!/usr/bin/env bash
# Makes chordmill-VERSION-windows-x64.zip: chordmill-cli.exe with TempFile/ beside it, a command
# file to drop programs on, the README and the examples. Cross-builds the program first with
# cmake/mingw-w64-x86_64.cmake when the build folder has none.
# Usage: scripts/package-windows.sh [BUILD_FOLDER [OUTPUT_FOLDER]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
output=$(realpath -m "${2:-$build}")

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCHORDMILL_BUILD_TESTS=OFF
fi
cmake --build "$build" -j"$(nproc)" --target chordmill-cli

version=$(sed -n 's/^project(chordmill VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=chordmill-$version-windows-x64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
x86_64-w64-mingw32-strip -o "$stage/$name/chordmill-cli.exe" "$build/bin/chordmill-cli.exe"
cp -r "$root/resources/TempFile" "$root/README.md" "$root/examples" "$stage/$name/"
# Programs dropped on it (or on a shortcut to it) are converted with their drawings; the
# window stays open until a key is pressed, so the report can be read. cmd wants CR LF.
printf '%s\r\n' '@echo off' \
    'rem Drop NC programs on this file, or on a shortcut to it, to convert them.' \
    '"%~dp0chordmill-cli.exe" --dxf %*' \
    'pause' >"$stage/$name/drop-to-convert.cmd"

mkdir -p "$output"
rm -f "$output/$name.zip"
(cd "$stage" && zip -q -r -X "$output/$name.zip" "$name")
echo "$output/$name.zip"
