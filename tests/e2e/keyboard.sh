#!/usr/bin/env bash
# The program driven by keys alone, the pointer never used: a note opened from its number takes the
# keyboard and is saved with Ctrl+S; Tab goes through the bar's numbers to the archive and through a
# note's row into its pop-up columns; Escape closes a pop-up and the archive; Ctrl+B goes back to the
# bar, and F6 round the open notes and the bar.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

keys() { xdotool key --delay 30 "$@"; }

# The colour of a control of note 3 (its client area at 80, 80): control_point's arguments after
# the window's place.
# shellcheck disable=SC2046  # x and y as two arguments
note_colour() { pixel_at $(control_point 80 80 "$@"); }
# Near a light's left end: the dots of yellow and red are in its middle.
# shellcheck disable=SC2046
led_colour() { pixel_at $(control_point "$bx" "$by" LED "$1" 3 3); }
not_viewable() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
file_holds() { [[ -f $MEMOVANE_DATA_DIR/$1 ]] && grep -q "$2" "$MEMOVANE_DATA_DIR/$1"; }
# Line 3 of a note file: its importance.
importance_in() { sed -n 3p "$MEMOVANE_DATA_DIR/$1" | tr -d '\r'; }

# A yellow note opens by itself, without the keyboard, out of the way at 800, 600.
printf '0\r\n0\r\n1\r\n12000\r\n9000\r\nopened at start' >"$MEMOVANE_DATA_DIR/Memovane 6.txt"
start_memovane
bar=$(wait_window_name Memovane 15)
wait_eq 5 "$bar" "active window after the bar came up" active_window
read -r bx by _ <<<"$(window_geometry "$bar")"
unlit=$(led_colour 3)

# --- The bar starts at number 1; two Tabs reach 3, Space opens it with the keyboard in its text.
keys Tab Tab space
note=$(wait_until 5 "note 3 did not open at 80,80" window_at 80 80)
wait_eq 3 "$note" "active window after Space on number 3" active_window
xdotool type --delay 20 "typed without a mouse"
keys ctrl+s
wait_until 5 "Memovane 3.txt does not hold the typed text" file_holds "Memovane 3.txt" "typed without a mouse"
wait_until 3 "note 3 is still open after Ctrl+S" no_window_at 80 80
wait_eq 3 "0 255 0" "LED 3 after Ctrl+S on a new note (green)" led_colour 3
assert_eq 0 "$(importance_in "Memovane 3.txt")" "importance of note 3"
screenshot "$E2E_TMP/saved.png"
keep_screenshot "$E2E_TMP/saved.png" keyboard-saved.png

# --- The keyboard is back on the bar, at number 3: sixteen Tabs reach 20, one more the archive.
wait_eq 3 "$bar" "active window after the note closed" active_window
keys $(printf 'Tab %.0s' {1..17}) space
# Note 20 stands at 8000, 4000 twips.
note20=$(wait_until 5 "Tab from 3 did not reach number 20" window_at 533 267)
wait_eq 3 "$note20" "active window after Space on number 20" active_window
# Escape with no pop-up open leaves the note; Ctrl+B goes to the bar at number 20.
keys Escape ctrl+b
wait_eq 3 "$bar" "active window after Ctrl+B" active_window
window_at 533 267 >/dev/null || fail "Escape or Ctrl+B closed note 20"
keys space
wait_until 3 "Space on number 20 (after Ctrl+B) did not close note 20" no_window_at 533 267
keys Tab space
archive=$(wait_window_name "Notes from the Past" 5)
wait_eq 3 "$archive" "active window after Space on the archive button" active_window
keys Escape
wait_until 3 "Escape did not close the archive" not_viewable "$archive"

# --- A note's row, then its pop-ups. Number 3 again: the bar wraps from the archive to 1.
wait_eq 3 "$bar" "active window after the archive closed" active_window
keys Tab Tab Tab space
note=$(wait_until 5 "note 3 did not open again" window_at 80 80)
wait_eq 3 "$note" "active window after Space on number 3" active_window
# Text, colour: Space shows the colour column; size, delete, save, then the colours from the top.
keys Tab space
wait_eq 3 "255 255 255" "the last colour choice after Space on the colour button" note_colour "colour choice" 7
keys Tab Tab Tab Tab Tab Tab space
# The third colour, light green, is the note's now; the column has closed.
wait_eq 3 "128 255 128" "the text box after choosing the third colour" note_colour "note text" 0 160 110
# The keyboard is back on the colour button: Space opens the column again, Escape closes it.
keys space
wait_eq 3 "255 255 255" "the last colour choice after Space on the colour button again" note_colour "colour choice" 7
keys Escape
wait_eq 3 "128 255 128" "the last colour choice's place after Escape" note_colour "colour choice" 7
# Save: the importances follow it in the chain; the third is red.
keys Tab Tab Tab space
wait_eq 3 "0 255 0" "the first importance choice after Space on save" note_colour "importance choice" 0
keys Tab Tab Tab space
wait_until 3 "note 3 is still open after choosing red" no_window_at 80 80
wait_until 3 "Memovane 3.txt was not saved red" test "$(importance_in "Memovane 3.txt")" = 2
wait_eq 3 "255 0 0" "LED 3 after saving red" led_colour 3
[[ $(led_colour 5) == "$unlit" ]] || fail "LED 5 is lit: $(led_colour 5)"
screenshot "$E2E_TMP/red.png"
keep_screenshot "$E2E_TMP/red.png" keyboard-red.png

# --- F6 reaches the note that opened by itself, and goes round to the bar again.
note6=$(wait_until 3 "the yellow note 6 is not open at 800,600" window_at 800 600)
keys F6
wait_eq 3 "$note6" "active window after F6 on the bar" active_window
keys F6
wait_eq 3 "$bar" "active window after F6 on the only open note" active_window
