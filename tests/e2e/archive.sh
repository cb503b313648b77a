#!/usr/bin/env bash
# Deleting a saved note into the archive, browsing it and recovering the note into a free slot;
# the recovered note is there again after a restart.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

dir=$MEMOVANE_DATA_DIR
archive=$dir/"Memovane Archive.txt"
printf '0\r\n0\r\n0\r\n800\r\n800\r\nHello archive' >"$dir/Memovane 2.txt"

# Note 2 opens at its record's place: 800 twips = 53 px.
start_and_open_note 2 53 53
click_control 53 53 "delete button"
sleep 0.2
click_control 53 53 "Delete?"
wait_until 5 "note 2 did not close after Delete?" no_window_at 53 53
[[ ! -e $dir/"Memovane 2.txt" ]] || fail "the note file is still there after deleting"
[[ -f $archive ]] || fail "no archive file after deleting"
assert_first_archived "$archive" '0\r\n0\r\n0\r\n800\r\n800\r\nHello archive\r\n\001\r\n'
head -n1 "$archive" | grep -q ' at ' || fail "the deletion line has no ' at ': $(head -n1 "$archive")"

# The archive button opens "Notes from the Past" on the deleted note.
click_control "$bx" "$by" "archive button"
arch=$(wait_window_name "Notes from the Past" 5)
read -r ax ay _ <<<"$(window_geometry "$arch")"
sleep 0.3
shot=$E2E_TMP/archive.png
screenshot "$shot"
keep_screenshot "$shot"
# The text box shows the note in its colour (light yellow).
assert_eq "255 255 128" "$(pixel_at $((ax + 200)) $((ay + 300)) "$shot")" "archived note's colour"

# Recover: every slot is free, so note 2's button is the second of the slot choices.
recover_into "$ax" "$ay" 1
assert_file_bytes "$dir/Memovane 2.txt" '0\r\n0\r\n0\r\n800\r\n800\r\nHello archive\r\n'
no_window_at 53 53 || fail "recovery opened the note"

wm_close "$bar"
wait_exit "$pid" 5

start_memovane
bar=$(wait_window_name Memovane 15)
read -r bx by _ <<<"$(window_geometry "$bar")"
# shellcheck disable=SC2046  # x and y as two arguments
wait_eq 5 "0 255 0" "LED 2 after recovering and restarting" pixel_at $(control_point "$bx" "$by" LED 2)
