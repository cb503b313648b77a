#!/usr/bin/env bash
# CPU time the folder watcher uses while nothing changes: a process running only the watcher on
# a folder with 20 notes, its user + system ticks from /proc/PID/stat over SECONDS (default 60).
# First checks that the process does see a change, so an idle figure from a dead watch cannot pass.
# Usage: bench/watcher_idle.sh PATH/TO/watcher_idle [SECONDS]
set -euo pipefail
bin=${1:?usage: watcher_idle.sh PATH/TO/watcher_idle [SECONDS]}
seconds=${2:-60}
dir=$(mktemp -d "${TMPDIR:-/tmp}/memovane-watch-idle.XXXXXX")
out=$dir/out
pid=
cleanup() {
    if [[ -n $pid ]]; then
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
mkdir "$dir/data"
for n in $(seq 1 20); do printf '0\r\n0\r\n0\r\n1200\r\n1200\r\nnote %d' "$n" >"$dir/data/Memovane $n.txt"; done
QT_QPA_PLATFORM=offscreen "$bin" "$dir/data" >"$out" 2>&1 &
pid=$!
for _ in {1..100}; do grep -q watching "$out" && break; sleep 0.05; done
printf 'changed' >"$dir/data/Memovane 7.txt"
for _ in {1..100}; do grep -q 'note 7 changed' "$out" && break; sleep 0.05; done
grep -q 'note 7 changed' "$out" || { echo "the watcher did not report a change" >&2; exit 1; }
ticks() { awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$EPOCHREALTIME
sleep "$seconds"
after=$(ticks)
wall=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", b - a}')
rss=$(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")
awk -v t=$((after - before)) -v hz="$hz" -v w="$wall" -v rss="$rss" 'BEGIN {
    printf "idle over %s s: %d ticks of %d Hz = %.3f s CPU (%.4f %% of one core); RSS %s\n", w, t, hz, t / hz, 100 * t / hz / w, rss }'
