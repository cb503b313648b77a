#!/usr/bin/env bash
# The bar on a first start, its place kept across restarts, its orderly end on a
# close request and on SIGTERM, and an LED lit from a note file.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

options=$MEMOVANE_DATA_DIR/"Memovane Options.txt"
note4=$MEMOVANE_DATA_DIR/"Memovane 4.txt"


# The options file holds the frame's place in twips (15 per pixel), two CR LF lines.
assert_options() {
    local x y
    read -r x y <<<"$1"
    assert_file_bytes "$options" "$((x * 15))\r\n$((y * 15))\r\n"
}

assert_note_files() {
    local found
    found=$(cd "$MEMOVANE_DATA_DIR" && compgen -G 'Memovane [0-9]*.txt' | sort | tr '\n' ',' || true)
    assert_eq "$1" "$found" "note files in the data folder"
}

# The middle of the LED of note N (1-20) on the screen.
led_centre() {
    local cx cy
    read -r cx cy _ <<<"$(window_geometry "$1")"
    control_point "$cx" "$cy" LED "$2"
}

is_grey() {
    local r g b max min
    read -r r g b <<<"$1"
    max=$(printf '%s\n' "$r" "$g" "$b" | sort -n | tail -1)
    min=$(printf '%s\n' "$r" "$g" "$b" | sort -n | head -1)
    ((max - min <= 12))
}

# --- First start with no files: designed place and size, all LEDs unlit.
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wait_eq 3 "15 406 552 47" "bar client x y w h on first start" window_geometry "$bar"
first=$(frame_pos "$bar")

wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after closing the bar"
assert_options "$first"
assert_note_files ""

# --- Restart: the bar comes back where it was, then moves and is closed there.
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wait_eq 3 "$first" "bar frame position after restart" frame_pos "$bar"
assert_eq "15 406 552 47" "$(window_geometry "$bar")" "bar client x y w h after restart"

xdotool windowmove "$bar" 300 200
wait_eq 3 "300 200" "bar frame position after xdotool windowmove" frame_pos "$bar"
moved=$(frame_pos "$bar")
wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after closing the moved bar"
assert_options "$moved"

# --- Start with a blue note 4 (stays closed), and end by SIGTERM.
printf '0\r\n0\r\n3\r\n400\r\n400\r\nblue note' >"$note4"
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wait_eq 3 "$moved" "bar frame position after restart at the moved place" frame_pos "$bar"

# shellcheck disable=SC2046  # x and y as two arguments
wait_eq 5 "0 0 255" "colour of LED 4 (blue note)" pixel_at $(led_centre "$bar" 4)
shot=$E2E_TMP/bar_start.png
screenshot "$shot"
keep_screenshot "$shot"
# shellcheck disable=SC2046
{
    led1=$(pixel_at $(led_centre "$bar" 1) "$shot")
    led3=$(pixel_at $(led_centre "$bar" 3) "$shot")
    led4=$(pixel_at $(led_centre "$bar" 4) "$shot")
    led5=$(pixel_at $(led_centre "$bar" 5) "$shot")
}
assert_eq "0 0 255" "$led4" "LED 4 in the screenshot"
is_grey "$led1" || fail "LED 1 should show the grey button face, shows $led1"
assert_eq "$led1" "$led3" "LED 3 (no note) against LED 1"
assert_eq "$led1" "$led5" "LED 5 (no note) against LED 1"

rm "$options"
kill -TERM "$pid"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after SIGTERM"
assert_options "$moved"
assert_file_bytes "$note4" '0\r\n0\r\n3\r\n400\r\n400\r\nblue note'
assert_note_files "Memovane 4.txt,"
