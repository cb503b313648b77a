#!/usr/bin/env bash
# Saved places off every screen (a monitor removed, files from another machine): the note and the
# bar open on the screen, a note partly on the screen stays exactly where its file puts it, and the
# files keep the saved places.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
note2=$MEMOVANE_DATA_DIR/"Memovane 2.txt"
note3=$MEMOVANE_DATA_DIR/"Memovane 3.txt"
options=$MEMOVANE_DATA_DIR/"Memovane Options.txt"
far='0\r\n0\r\n2\r\n30000\r\n30000\r\nfar away'
partly='1\r\n0\r\n1\r\n-1200\r\n300\r\npartly off'
# shellcheck disable=SC2059  # the bytes as printf makes them, as assert_file_bytes reads them
{
    printf "$far" >"$note2"
    printf "$partly" >"$note3"
}
printf '300\r\n90000\r\n' >"$options"

start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)

# Notes are the program's windows without a title; size S is 209 x 156 pixels.
notes_at() {
    local id
    for id in $(xdotool search --onlyvisible --class '^memovane$' 2>/dev/null); do
        [[ $id == "$bar" ]] && continue
        # Notes float above other windows; the notification-area icon is the program's too.
        [[ " $(net_wm_state "$id") " == *" _NET_WM_STATE_ABOVE "* ]] || continue
        window_geometry "$id"
    done | sort
}
expected=$(printf '%s\n' "$((screen_w - 209)) $((screen_h - 156)) 209 156" "-80 20 209 156" | sort)
wait_eq 5 "$expected" "places of notes 2 (off the screen) and 3 (partly off)" notes_at

read -r x y w h <<<"$(window_geometry "$bar")"
((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h)) ||
    fail "bar client area $x $y $w $h is not on the ${screen_w}x$screen_h screen"

shot=$E2E_TMP/screens.png
screenshot "$shot"
keep_screenshot "$shot"

assert_file_bytes "$note2" "$far"
assert_file_bytes "$note3" "$partly"
assert_file_bytes "$options" '300\r\n90000\r\n'

# The orderly end saves both open notes: nobody moved them, so their places stay as saved.
kill -TERM "$pid"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after SIGTERM"
assert_file_bytes "$note2" "$far"
assert_file_bytes "$note3" "$partly"
