#!/usr/bin/env bash
# Where Memovane's memory goes, against the floor: one start of Memovane with the 20 notes of
# run.sh (the splash left its 2 s) and one of the 20 bare Qt note windows, each read from
# /proc/PID/smaps once everything is up, and the resident size of every mapping side by side
# (the heap, each library, each font file, the shared back buffers), largest difference first.
#
#   bash bench/startup/memory.sh
#   MEMOVANE=/path/to/another/memovane bash bench/startup/memory.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-bench
bash "$here/../build.sh" memovane bench_bare_qt
memovane=${MEMOVANE:-$build/memovane}

# shellcheck source=common.sh
source "$here/common.sh"
start_bench_session memory 301 400
seed_notes "$work/data"
mkdir -p "$work/home"

# snapshot NAME COMMAND...: starts it, waits until all is up, keeps its smaps, ends it.
snapshot() {
    local name=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 4 # the splash's 2 s, the bar and notes shown, and the settle time
    cp "/proc/$pid/smaps" "$work/$name.smaps"
    sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$pid/status" >"$work/$name.peak"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
snapshot memovane env QT_QPA_PLATFORM=xcb MEMOVANE_DATA_DIR="$work/data" HOME="$work/home" "$memovane"
snapshot floor "$build/bench/startup/bench_bare_qt" notes "$(printf '%s\n' "${note_lines[@]}")"

echo "peak RSS: Memovane $(cat "$work/memovane.peak"), 20 bare Qt note windows $(cat "$work/floor.peak")"
# Resident KB by mapping: the file's base name, or [heap], [stack], [anon] for the unnamed.
awk '
    FNR == 1 { side = (FILENAME ~ /\/memovane\.smaps$/) ? 1 : 2 }
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; sub(/.*\//, "", name); names[name] = 1; next }
    /^Rss:/ { rss[side, name] += $2 }
    END {
        printf "%-40s %10s %10s %8s\n", "mapping", "Memovane", "floor", "diff"
        for (n in names) {
            d = rss[1, n] - rss[2, n]
            if (d >= 20 || d <= -20) printf "%-40s %10d %10d %8d\n", n, rss[1, n], rss[2, n], d
        }
    }' "$work/memovane.smaps" "$work/floor.smaps" | { read -r header; echo "$header"; sort -k4 -n -r; }
