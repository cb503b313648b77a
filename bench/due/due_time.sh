#!/usr/bin/env bash
# A due time: how long after it its note is viewable, and what waiting for it costs. Two copies on
# data folders of 20 green notes (which stay closed at the start), side by side on the X server in
# DISPLAY: one with no due time (the program at idle today), one with five notes due one after
# another some SECONDS (default 30) after they settled. Over those seconds, each copy's user +
# system ticks from /proc/PID/stat and its wakeups (the context switches of all its threads, from
# /proc/PID/task/*/status); then, for each due note, from its time to its window viewable (polled
# with xwininfo every 10 ms).
# Usage: MEMOVANE_BIN=path/to/memovane bench/due/due_time.sh [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${MEMOVANE_BIN:?set MEMOVANE_BIN to the built program}"
# shellcheck source=../../tests/e2e/lib.sh
source "$here/../../tests/e2e/lib.sh"
seconds=${1:-30}
e2e_setup
for side in idle due; do
    mkdir -p "$E2E_TMP/$side"
    for n in $(seq 1 20); do
        printf '0\r\n0\r\n0\r\n%d\r\n%d\r\nnote %d' $((n * 600)) $((n * 300)) "$n" >"$E2E_TMP/$side/Memovane $n.txt"
    done
done
MEMOVANE_DATA_DIR=$E2E_TMP/idle XDG_STATE_HOME=$E2E_TMP/state-idle start_memovane
pid_idle=$MEMOVANE_PID
MEMOVANE_DATA_DIR=$E2E_TMP/due XDG_STATE_HOME=$E2E_TMP/state-due start_memovane
pid_due=$MEMOVANE_PID
wait_until 20 "no bar of the first copy" bar_of "$pid_idle" >/dev/null
wait_until 20 "no bar of the second copy" bar_of "$pid_due" >/dev/null
sleep 3
first=$(($(date +%s) + seconds + 2))
utc() { date -u -d "@$1" +%Y-%m-%dT%H:%M:%SZ; }
set_at=$(date -u +%Y-%m-%dT%H:%M:%S.000Z)
due_notes=(2 6 10 14 18)
for i in "${!due_notes[@]}"; do
    printf '%d %s %s bench\r\n' "${due_notes[i]}" "$(utc $((first + 3 * i)))" "$set_at"
done >"$E2E_TMP/due/Memovane Due.txt.new"
mv "$E2E_TMP/due/Memovane Due.txt.new" "$E2E_TMP/due/Memovane Due.txt"
sleep 1 # the watch reads it

ticks() { awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'; }
hz=$(getconf CLK_TCK)
t_idle=$(ticks "$pid_idle") t_due=$(ticks "$pid_due")
s_idle=$(switches "$pid_idle") s_due=$(switches "$pid_due")
sleep "$seconds"
t_idle=$(($(ticks "$pid_idle") - t_idle)) t_due=$(($(ticks "$pid_due") - t_due))
s_idle=$(($(switches "$pid_idle") - s_idle)) s_due=$(($(switches "$pid_due") - s_due))
[[ -z $(wide_window_of "$pid_due" not_titled_memovane) ]] || fail "a note came before its time"
for side in idle due; do
    [[ $side == idle ]] && t=$t_idle s=$s_idle || t=$t_due s=$s_due
    awk -v side="$side" -v t="$t" -v s="$s" -v hz="$hz" -v w="$seconds" 'BEGIN {
        printf "waiting, %-4s: %d ticks of %d Hz over %d s = %.3f s CPU (%.4f %% of one core), %d wakeups\n",
            side == "idle" ? "none" : "due", t, hz, w, t / hz, 100 * t / hz / w, s }'
done

# The note of a time: the window of that copy whose left edge is where the note's record puts it.
viewable_at() {
    local x=$1 id wx
    for id in $(xdotool search --onlyvisible --pid "$pid_due" 2>/dev/null); do
        not_titled_memovane "$id" || continue
        read -r wx _ <<<"$(window_geometry "$id")"
        ((wx == x)) && return 0
    done
    return 1
}
lat=()
for i in "${!due_notes[@]}"; do
    n=${due_notes[i]}
    x=$((n * 600 / 15))
    deadline=$(((first + 3 * i + 5) * 1000))
    until viewable_at "$x"; do
        (($(date +%s%3N) < deadline)) || fail "note $n was not viewable 5 s after its time"
        sleep 0.01
    done
    lat+=($(($(date +%s%3N) - (first + 3 * i) * 1000)))
done
sorted=$(printf '%s\n' "${lat[@]}" | sort -n)
echo "viewable after its time (ms), ${#lat[@]} notes: ${lat[*]}; median $(sed -n 3p <<<"$sorted"), max $(tail -n1 <<<"$sorted")"
