#!/usr/bin/env bash
# Time from a save in copy A of the program to the LED lighting in copy B, the data folder shared
# through two real Syncthing instances on 127.0.0.1. Each run saves another note in A as a user
# does and reads B's LED off the screen. Needs an X server with a window manager (DISPLAY), as the
# end-to-end tests do. Prints each delay and the median of RUNS (default 10, at most 20).
# Usage: MEMOVANE_BIN=path/to/memovane bench/sync/led_delay.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${MEMOVANE_BIN:?set MEMOVANE_BIN to the built program}"
# shellcheck source=../../tests/e2e/sync_gui.sh
source "$here/../../tests/e2e/sync_gui.sh"
runs=${RUNS:-10}
((runs <= 20)) || runs=20
sync_e2e_start

MEMOVANE_DATA_DIR=$SYNC_DIR_B start_memovane
bar_b=$(wait_window_name Memovane 15)
xdotool windowmove "$bar_b" 600 900
wait_until 3 "copy B's bar did not move" bash -c "[[ \$(xwininfo -id $bar_b | awk '/Absolute upper-left Y:/ {print \$NF}') -ge 850 ]]"
MEMOVANE_DATA_DIR=$SYNC_DIR_A start_memovane
pid_a=$MEMOVANE_PID
bar_a=$(wait_until 15 "copy A's bar did not come up" memovane_window_but "$bar_b")
read -r ax ay _ <<<"$(window_geometry "$bar_a")"
read -r cx cy _ <<<"$(window_geometry "$bar_b")"

# The note window that is open in A now: as wide as a note (the tray icons are far narrower) and
# not titled Memovane (the bar).
open_note() { wide_window_of "$pid_a" not_titled_memovane; }

delays=()
for n in $(seq 1 "$runs"); do
    note_button "$ax" "$ay" "$n"
    id=$(wait_until 5 "note $n of copy A did not open" open_note)
    read -r nx ny _ <<<"$(window_geometry "$id")"
    note_type "$nx" "$ny" "run $n"
    note_save "$nx" "$ny"
    start=$(_sync_now_ms)
    wait_until 30 "LED $n in copy B did not light" led_is "$cx" "$cy" "$n" "0 255 0"
    ms=$(($(_sync_now_ms) - start))
    echo "run $n: LED $n in B lit $ms ms after the save in A"
    delays+=("$ms")
    wait_until 5 "note $n of copy A did not close" bash -c "! xwininfo -id $id 2>/dev/null | grep -q IsViewable"
done
sorted=$(printf '%s\n' "${delays[@]}" | sort -n)
median=$(awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}' <<<"$sorted")
echo "save in A to LED in B over $runs saves: min $(head -n1 <<<"$sorted") ms, median $median ms, max $(tail -n1 <<<"$sorted") ms"
wm_close "$bar_a"
wm_close "$bar_b"
