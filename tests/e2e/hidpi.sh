#!/usr/bin/env bash
# At scale 2 (QT_SCALE_FACTOR=2) a twip stays 1/15 of a device-independent pixel: the bar, a note
# and the options file are where they are at scale 1, in twice the device pixels. The screenshot
# (hidpi.png) is for a person to check that every picture is drawn sharp, not scaled up.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup
export QT_SCALE_FACTOR=2

options=$MEMOVANE_DATA_DIR/"Memovane Options.txt"

# --- The designed place, 225, 6090 twips for the client area.
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wait_eq 3 "30 812 1104 94" "bar client x y w h at scale 2" window_geometry "$bar"
wm_close "$bar"
wait_exit "$pid" 5

# --- The bar's frame at 750, 3000 twips (50, 200 device-independent pixels), a red note at
# 600, 450 twips in size S (3130 x 2335 twips).
printf '750\r\n3000\r\n' >"$options"
printf '0\r\n0\r\n2\r\n600\r\n450\r\nHello at scale 2' >"$MEMOVANE_DATA_DIR/Memovane 1.txt"
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wait_eq 3 "100 400" "bar frame at scale 2" frame_pos "$bar"

note=
find_note() {
    local id
    for id in $(xdotool search --onlyvisible --class '^memovane$' 2>/dev/null); do
        [[ $id == "$bar" ]] && continue
        # Notes float above other windows; the notification-area icon is the program's too.
        [[ " $(net_wm_state "$id") " == *" _NET_WM_STATE_ABOVE "* ]] || continue
        note=$id
        return 0
    done
    return 1
}
wait_until 5 "note 1 did not open" find_note
wait_eq 3 "80 60 418 312" "note 1 x y w h at scale 2" window_geometry "$note"

shot=$E2E_TMP/hidpi.png
screenshot "$shot"
keep_screenshot "$shot"

rm "$options"
wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status"
assert_file_bytes "$options" '750\r\n3000\r\n'
