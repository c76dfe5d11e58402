#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for the given number of seconds, one after the other.
#
#   fuzz/run.sh [SECONDS] [TARGET...]     default: 60 seconds each for fuzz_read fuzz_convert fuzz_dxf
#
# Environment: FUZZ_BUILD (build folder, default build-fuzz in the repository), FUZZ_MAX_LEN
# (largest input in bytes, default 4096), FUZZ_FLAGS (more libFuzzer options).
# Each target keeps its growing corpus in FUZZ_BUILD/corpus/<target>, seeded from examples/,
# fuzz/seeds/ and fuzz/regressions/<target>/. Crashing inputs land in FUZZ_BUILD/crashes/<target>/;
# the script ends with status 1 when a run found one. Keep each under fuzz/regressions/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_read fuzz_convert fuzz_dxf)
fi

for tool in clang++-14 clang-14; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: install the Debian packages clang-14 and libclang-rt-14-dev" >&2
        exit 1
    fi
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCHORDMILL_FUZZ=ON -DCHORDMILL_SANITIZE=ON \
    -DCHORDMILL_BUILD_TESTS=OFF -DCHORDMILL_BUILD_BENCH=OFF -DCHORDMILL_BUILD_UI=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    crashes=$build/crashes/$target
    mkdir -p "$corpus" "$crashes"
    inputs=("$root/examples" "$root/fuzz/seeds")
    if [ -d "$root/fuzz/regressions/$target" ]; then
        inputs+=("$root/fuzz/regressions/$target")
    fi
    # With -jobs the run writes its log to fuzz-0.log in the current folder.
    logs=$build/logs/$target
    mkdir -p "$logs"
    rm -f "$logs/fuzz-0.log"
    echo "== $target: $seconds s, corpus $corpus, log $logs/fuzz-0.log" >&2
    # FUZZ_FLAGS is split into words on purpose.
    # shellcheck disable=SC2086
    if ! (cd "$logs" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/bin/$target" -max_total_time="$seconds" -jobs=1 -workers=1 \
        -max_len="${FUZZ_MAX_LEN:-4096}" -timeout=10 -rss_limit_mb=4096 \
        -dict="$root/fuzz/nc.dict" -artifact_prefix="$crashes/" -print_final_stats=1 \
        ${FUZZ_FLAGS:-} "$corpus" "${inputs[@]}" >/dev/null 2>&1); then
        status=1
        echo "$target failed; the end of its log:" >&2
        tail -n 40 "$logs/fuzz-0.log" >&2
    fi
    grep -h "^stat::" "$logs/fuzz-0.log" | sort -u >&2 || true
    echo "corpus: $(find "$corpus" -type f | wc -l) inputs" >&2
done
if [ -n "$(find "$build/crashes" -type f)" ]; then
    echo "crashing inputs:" >&2
    find "$build/crashes" -type f >&2
    status=1
fi
exit $status
