#!/usr/bin/env bash
# Builds into ./build-asan with AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit,
# widget and fault suites there. Leaks are not reported: Qt keeps some allocations until exit.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
((jobs > 8)) && jobs=8
if [[ ! -f build-asan/CMakeCache.txt ]]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEMOVANE_SANITIZE=ON
fi
cmake --build build-asan -j "$jobs"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export DBUS_SESSION_BUS_ADDRESS=disabled:
ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" -L 'unit|widget|faults'
