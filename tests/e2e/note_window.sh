#!/usr/bin/env bash
# A note typed and saved from its window, byte for byte on disk; a red note opening by itself at
# the next start where its record says, above other windows, out of the taskbar and without
# taking the focus; a never-saved note written as green when the bar is closed.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

dir=$MEMOVANE_DATA_DIR

# click_button BAR N: the bar's note button N.
click_button() {
    local bx by
    read -r bx by _ <<<"$(window_geometry "$1")"
    click_control "$bx" "$by" "note button" "$2"
}


has_state() { [[ " $(net_wm_state "$1") " == *" $2 "* ]]; }


assert_note_on_top() {
    local id=$1
    wait_until 3 "note $id lacks _NET_WM_STATE_ABOVE" has_state "$id" _NET_WM_STATE_ABOVE
    wait_until 3 "note $id lacks _NET_WM_STATE_SKIP_TASKBAR" has_state "$id" _NET_WM_STATE_SKIP_TASKBAR
}

# --- Note 3 from the bar: two lines, two clicks on save.
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wait_eq 5 "$bar" "active window after the bar came up" active_window

click_button "$bar" 3
# Its record's place: 1200 twips = 80 px; size S is 3130 x 2335 twips.
note=$(wait_until 5 "note 3 did not open at 80,80" window_at 80 80)
assert_eq "80 80 209 156" "$(window_geometry "$note")" "note 3 client x y w h"
assert_note_on_top "$note"
assert_eq "$bar" "$(active_window)" "active window after opening note 3 (the note takes no focus)"
# Its tips show all the same, though it is not the active window.
tip_shown() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && return 0
    done
    return 1
}
# shellcheck disable=SC2046  # x and y as two arguments
xdotool mousemove $(control_point 80 80 "colour button")
wait_until 5 "no tool tip over the colour button of the note that is not active" tip_shown
assert_eq "$bar" "$(active_window)" "active window while the note's tip shows"

click_control 80 80 "note text" 0 100 56
wait_eq 3 "$note" "active window after clicking into the note's text" active_window
xdotool type --delay 20 "first line"
xdotool key Return
xdotool type --delay 20 "second line"

click_control 80 80 "save button"
# The importance choices show under the save button: green first, red third.
# shellcheck disable=SC2046  # x and y as two arguments
wait_eq 3 "0 255 0" "the green importance choice after the first click on save" \
    pixel_at $(control_point 80 80 "importance choice" 0)
# shellcheck disable=SC2046
assert_eq "255 0 0" "$(pixel_at $(control_point 80 80 "importance choice" 2))" \
    "the red importance choice after the first click on save"
[[ ! -e $dir/"Memovane 3.txt" ]] || fail "the first click on save wrote the note"
click_control 80 80 "save button"
wait_until 5 "note 3 did not close after the second click on save" no_window_at 80 80
assert_file_bytes "$dir/Memovane 3.txt" '0\r\n0\r\n0\r\n1200\r\n1200\r\nfirst line\r\nsecond line'
read -r bx by _ <<<"$(window_geometry "$bar")"
# shellcheck disable=SC2046  # x and y as two arguments
wait_eq 3 "0 255 0" "LED 3 after saving" pixel_at $(control_point "$bx" "$by" LED 3)

wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after closing the bar"

# --- A red note opens by itself at its record's place: 4500, 3000 twips = 300, 200 px.
printf '2\r\n0\r\n2\r\n4500\r\n3000\r\nred note' >"$dir/Memovane 5.txt"
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
red=$(wait_until 5 "the red note 5 did not open at 300,200" window_at 300 200)
assert_eq "300 200 209 156" "$(window_geometry "$red")" "red note 5 client x y w h"
assert_note_on_top "$red"
# The note's text shows in its colour, light green (index 2).
# shellcheck disable=SC2046
wait_eq 3 "128 255 128" "colour of note 5's text box" pixel_at $(control_point 300 200 "note text" 0 193 116)
sleep 0.3
assert_eq "$bar" "$(active_window)" "active window after the red note opened (the bar had it)"

# --- Never saved, with text, when the bar is closed: written as green. Note 6 stands at
# 2400, 2400 twips = 160 px, whole pixels, so hovering over it keeps its record.
click_button "$bar" 6
six=$(wait_until 5 "note 6 did not open at 160,160" window_at 160 160)
click_control 160 160 "note text" 0 100 56
wait_eq 3 "$six" "active window after clicking into note 6" active_window
xdotool type --delay 20 "unsaved text"
# The note has no close button; a close request from the window manager leaves it open.
wm_close "$six"
sleep 0.3
window_at 160 160 >/dev/null || fail "note 6 closed on the window manager's close request"
wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after closing the bar with open notes"
assert_file_bytes "$dir/Memovane 6.txt" '0\r\n0\r\n0\r\n2400\r\n2400\r\nunsaved text'
assert_file_bytes "$dir/Memovane 5.txt" '2\r\n0\r\n2\r\n4500\r\n3000\r\nred note'

# --- With the bar hidden (auto-hide), the red note opens and another program keeps the focus.
xmessage -geometry 300x200+700+600 "stand-in" &
e2e_track "$!"
standin=$(wait_until 5 "the stand-in window did not appear" \
    bash -c "xdotool search --onlyvisible --name '^xmessage\$' | head -n1 | grep .")
xdotool windowactivate "$standin"
wait_eq 3 "$standin" "active window before the start" active_window
start_memovane 20
pid=$MEMOVANE_PID
red=$(wait_until 10 "the red note 5 did not open at 300,200 in auto-hide mode" window_at 300 200)
assert_note_on_top "$red"
sleep 0.3
assert_eq "$standin" "$(active_window)" "active window after the red note opened"
# Above the stand-in, which had the focus: the note's own pixels show where they overlap.
xdotool windowmove "$standin" 400 250
# shellcheck disable=SC2046
wait_eq 3 "128 255 128" "note 5 above the focused stand-in" pixel_at $(control_point 300 200 "note text" 0 193 116)
shot=$E2E_TMP/note_window.png
screenshot "$shot"
keep_screenshot "$shot"
kill -TERM "$pid"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after SIGTERM"
assert_file_bytes "$dir/Memovane 5.txt" '2\r\n0\r\n2\r\n4500\r\n3000\r\nred note'
