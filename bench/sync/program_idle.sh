#!/usr/bin/env bash
# CPU time of the running program at idle, with the folder watch and without it
# (MEMOVANE_NO_FOLDER_WATCH=1, which exists for this measurement only): two copies on their own
# data folders of 20 notes, side by side on the X server in DISPLAY, user + system ticks from
# /proc/PID/stat over SECONDS (default 60) after they settled.
# Usage: MEMOVANE_BIN=path/to/memovane bench/sync/program_idle.sh [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${MEMOVANE_BIN:?set MEMOVANE_BIN to the built program}"
# shellcheck source=../../tests/e2e/lib.sh
source "$here/../../tests/e2e/lib.sh"
seconds=${1:-60}
e2e_setup
for side in on off; do
    mkdir -p "$E2E_TMP/$side"
    for n in $(seq 1 20); do printf '0\r\n0\r\n0\r\n1200\r\n1200\r\nnote %d' "$n" >"$E2E_TMP/$side/Memovane $n.txt"; done
done
MEMOVANE_DATA_DIR=$E2E_TMP/on start_memovane
pid_on=$MEMOVANE_PID
MEMOVANE_DATA_DIR=$E2E_TMP/off MEMOVANE_NO_FOLDER_WATCH=1 start_memovane
pid_off=$MEMOVANE_PID
sleep 5
ticks() { awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
on0=$(ticks "$pid_on")
off0=$(ticks "$pid_off")
sleep "$seconds"
on1=$(ticks "$pid_on")
off1=$(ticks "$pid_off")
for side in on off; do
    [[ $side == on ]] && t=$((on1 - on0)) || t=$((off1 - off0))
    awk -v s="$side" -v t="$t" -v hz="$hz" -v w="$seconds" 'BEGIN {
        printf "watch %-3s: %d ticks of %d Hz over %d s = %.3f s CPU (%.4f %% of one core)\n", s, t, hz, w, t / hz, 100 * t / hz / w }'
done
