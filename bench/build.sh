#!/usr/bin/env bash
# Builds the given targets in the benchmarks' Release tree, build-bench/ at the top of the
# repository (configured once, tests left out), quietly; the build's errors still show.
#   bash bench/build.sh memovane bench_save
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-bench
jobs=$(nproc)
((jobs > 6)) && jobs=6
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMEMOVANE_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" --target "$@" >/dev/null
