#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz and runs each for a bounded time on its seeds
# in tests/fuzz/corpus/<target>/. Inputs found on the way go to build-fuzz/corpus/<target>/ (not
# committed); a crash leaves its input in build-fuzz/artifacts/ and fails the run.
#   FUZZ_SECONDS  time per target (default 20)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

seconds=${FUZZ_SECONDS:-20}
targets=(fuzz_notefile fuzz_options fuzz_archive)

# clang and its runtime with libFuzzer, from Debian's packages.
need=()
command -v clang++ >/dev/null || need+=(clang)
compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null || need+=(libclang-rt-dev)
if ((${#need[@]})); then
    echo "fuzz: installing ${need[*]}"
    sudo=()
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}"
fi
bash scripts/install-deps.sh

jobs=$(nproc)
((jobs > 8)) && jobs=8
if [[ ! -f build-fuzz/CMakeCache.txt ]]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMEMOVANE_FUZZ=ON -DBUILD_TESTING=OFF
fi
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

mkdir -p build-fuzz/artifacts
status=0
for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t"
    echo "fuzz: $t for ${seconds} s"
    if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "build-fuzz/tests/fuzz/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/artifacts/$t-" -print_final_stats=1 \
        "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" 2>"build-fuzz/$t.log"; then
        echo "fuzz: $t FAILED; its log:" >&2
        tail -n 60 "build-fuzz/$t.log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "build-fuzz/$t.log" | tail -n 2 || true
    fi
done
exit "$status"
