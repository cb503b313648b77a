#!/usr/bin/env bash
# Two machines sharing the data folder through real Syncthing on loopback: two copies of the
# program, each on its own copy of the folder. A note saved in copy A reaches B's folder byte for
# byte, and what stays on one machine (the hidden temporaries) does not travel.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source=sync_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sync_lib.sh"
e2e_setup
sync_trap_exit e2e_cleanup
sync_start "$E2E_TMP/sync"
echo "syncthing connected after $SYNC_CONNECT_MS ms on 127.0.0.1 ports ${SYNC_PORTS[*]}"

# A visible window titled Memovane other than the given one.
other_bar() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Memovane$' 2>/dev/null); do
        [[ $id != "$1" ]] && { echo "$id"; return 0; }
    done
    return 1
}

# Copy B first, its bar moved out of the way of A's.
MEMOVANE_DATA_DIR=$SYNC_DIR_B start_memovane
pid_b=$MEMOVANE_PID
bar_b=$(wait_window_name Memovane 15)
xdotool windowmove "$bar_b" 600 600
wait_until 3 "copy B's bar did not move" bash -c "[[ \$(xwininfo -id $bar_b | awk '/Absolute upper-left Y:/ {print \$NF}') -ge 550 ]]"

MEMOVANE_DATA_DIR=$SYNC_DIR_A start_memovane
pid_a=$MEMOVANE_PID
bar_a=$(wait_until 15 "copy A's bar did not come up" other_bar "$bar_b")
read -r bx by _ <<<"$(window_geometry "$bar_a")"
((by < 550)) || fail "copy A's bar is where B's was moved to"

# Note 3 in copy A, typed and saved (two clicks on save), as a user does.
click_at $((bx + 8 + 50 + 12)) $((by + 16 + 12))
note=$(wait_until 5 "note 3 of copy A did not open at 80,80" window_at 80 80)
click_at $((80 + 3 + 100)) $((80 + 3 + 80))
wait_eq 3 "$note" "active window after clicking into the note's text" active_window
xdotool type --delay 20 "written on machine A"
click_at $((80 + 3 + 178)) $((80 + 3 + 12))
sleep 0.2
click_at $((80 + 3 + 178)) $((80 + 3 + 12))
wait_until 5 "note 3 did not close after saving" no_window_at 80 80
saved=$E2E_TMP/saved
assert_file_bytes "$SYNC_DIR_A/Memovane 3.txt" '0\r\n0\r\n0\r\n1200\r\n1200\r\nwritten on machine A'
cp "$SYNC_DIR_A/Memovane 3.txt" "$saved"

ms=$(sync_wait_file 15 "$SYNC_DIR_B/Memovane 3.txt" "$saved")
echo "note 3 saved in A was in B's folder after $ms ms"
# The live part, B's LED lighting and the note opening there with A's text, needs the program
# to watch its folder; it is checked once it does.

# Syncthing leaves only its own bookkeeping beside the notes; none of A's temporaries arrived.
shopt -s nullglob
# B's lock is B's own: each copy locks its folder.
leftovers=("$SYNC_DIR_B"/.Memovane* "$SYNC_DIR_B"/*sync-conflict*)
for f in "$SYNC_DIR_B"/.memovane*; do
    [[ $f == "$SYNC_DIR_B/.memovane.lock" ]] || leftovers+=("$f")
done
((${#leftovers[@]} == 0)) || fail "unexpected files in B's folder: ${leftovers[*]}"
shopt -u nullglob

wm_close "$bar_a"
wait_exit "$pid_a" 5
assert_eq 0 "$E2E_EXIT_STATUS" "copy A's exit status"
wm_close "$bar_b"
wait_exit "$pid_b" 5
assert_eq 0 "$E2E_EXIT_STATUS" "copy B's exit status"
assert_file_bytes "$SYNC_DIR_B/Memovane 3.txt" '0\r\n0\r\n0\r\n1200\r\n1200\r\nwritten on machine A'
