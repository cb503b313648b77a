#!/usr/bin/env bash
# A note closed from its number with unsaved typing: it closes, its file keeps the saved text, and
# the typing is a record of its own in the archive, which the archive window recovers into a
# free slot.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

dir=$MEMOVANE_DATA_DIR
archive=$dir/"Memovane Archive.txt"
printf '0\r\n0\r\n0\r\n800\r\n800\r\nHello' >"$dir/Memovane 2.txt"

# Note 2 opens at its record's place: 800 twips = 53 px.
start_and_open_note 2 53 53
click_control 53 53 "note text"
xdotool key --delay 20 ctrl+End
xdotool type --delay 20 " world"
sleep 0.3
click_control "$bx" "$by" "note button" 2
wait_until 5 "note 2 did not close from its number" no_window_at 53 53
assert_file_bytes "$dir/Memovane 2.txt" '0\r\n0\r\n0\r\n800\r\n800\r\nHello'
[[ -f $archive ]] || fail "no archive file after closing with typing"
assert_first_archived "$archive" '0\r\n0\r\n0\r\n800\r\n800\r\nHello world\r\n\001\r\n'

# The archive window shows it as a deleted note and recovers it into note 1, the first free slot.
click_control "$bx" "$by" "archive button"
arch=$(wait_window_name "Notes from the Past" 5)
read -r ax ay _ <<<"$(window_geometry "$arch")"
sleep 0.3
recover_into "$ax" "$ay" 0
assert_file_bytes "$dir/Memovane 1.txt" '0\r\n0\r\n0\r\n800\r\n800\r\nHello world\r\n'
assert_file_bytes "$dir/Memovane 2.txt" '0\r\n0\r\n0\r\n800\r\n800\r\nHello'

wm_close "$bar"
wait_exit "$pid" 5
