#!/usr/bin/env bash
# Finding a word, timed from the last key (bench_find, offscreen): the archive window over 100,000
# and over 10 records, and the bar over 20 notes with one of 10 MB. The cases run in turn, RUNS
# rounds of each (15 by default), each run a process of its own; prints medians (min-max) and the
# ratio of the resident memory at 100,000 records to that at 10, and writes bench/find/results.md.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
runs=${RUNS:-15}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMEMOVANE_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target bench_find -j4 >/dev/null
bin=build-bench/bench/bench_find
work=$(mktemp -d "${TMPDIR:-/tmp}/memovane-bench-find.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$bin" make "$work/a100000" 100000
"$bin" make "$work/a10" 10
for ((run = 1; run <= runs; run++)); do
    for records in 100000 10; do
        for word in z p; do
            "$bin" archive "$work/a$records" "$records" "$word" >>"$work/archive-$records-$word"
        done
    done
    for mode in closed open typed; do
        "$bin" bar "$work/bar" "$mode" >>"$work/bar-$mode"
        rm -rf "$work/bar"
    done
    echo "round $run of $runs" >&2
done
python3 - "$work" "$runs" <<'PY' | tee bench/find/results.md
import statistics, sys
work, runs = sys.argv[1], sys.argv[2]
def columns(name):
    rows = [list(map(float, line.split())) for line in open(f"{work}/{name}")]
    return list(zip(*rows))
def fig(values):
    return "%.1f (%.1f–%.1f)" % (statistics.median(values), min(values), max(values))
print(f"Medians (min–max) of {runs} runs each, in one interleaved run.\n")
print("| archive window, a word of one letter | first match shown after the key (ms) | next match shown after Enter (ms) | count complete after Enter (ms) | resident memory then (MB) |")
print("|---|---|---|---|---|")
rss = {}
for records in (100000, 10):
    for word, what in (("z", "in the two oldest records only"), ("p", "in every record")):
        first, nxt, count, kb = columns(f"archive-{records}-{word}")
        rss[(records, word)] = statistics.median(kb)
        print(f"| {records:,} records, the word {what} | {fig(first)} | {fig(nxt)} | {fig(count)} | {fig([k / 1024 for k in kb])} |")
print()
for word, what in (("z", "in the two oldest records"), ("p", "in every record")):
    print(f"Resident memory at 100,000 records / at 10, the word {what}: {rss[(100000, word)] / rss[(10, word)]:.3f}x")
print()
print("| bar, 20 notes, note 1 of 10 MB | marks set after the last key (ms) | note 20 open after Enter (ms) |")
print("|---|---|---|")
for mode, what in (("closed", "note 1 closed"), ("open", "note 1 open, as saved"), ("typed", "note 1 open with a key typed in it")):
    found, enter = columns(f"bar-{mode}")
    print(f"| {what} | {fig(found)} | {fig(enter)} |")
PY
