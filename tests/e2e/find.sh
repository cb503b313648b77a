#!/usr/bin/env bash
# Finding a word from the keyboard on the real program: in an archive of 100,000 deleted notes, the
# first match, the next one and the way round to the first, each checked by recovering the note on
# show; on the bar, the numbers of the notes that hold the word marked and Enter opening one; and
# memovane --find WORD to a copy with its bar shown, with it hidden, and with none running.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

dir=$MEMOVANE_DATA_DIR
# As the archive benchmark makes it: about 100 bytes a record, 10 MB in all. Only the two oldest
# records hold the word, one of them in Windows-1252 with an accent.
python3 - "$dir/Memovane Archive.txt" <<'PY'
import sys
records = []
for i in range(100000):
    values = (i % 8, i % 3, i % 4, i % 15000, i % 9000)
    text = "Note %d: call the plumber\r\nbuy milk on the way home" % i
    # Recovered into notes 1 and 2, they open where those notes would.
    if i == 99998:
        values, text = (1, 0, 0, 1500, 3000), "the Zèbre of record 99999"
    elif i == 99999:
        values, text = (2, 0, 0, 3000, 3000), "a ZEBRE, the oldest"
    records.append(("3/5/24 at 2:07:37 PM\r\n%d\r\n%d\r\n%d\r\n%d\r\n%d\r\n%s\r\n\x01\r\n"
                    % (values + (text,))).encode("cp1252"))
open(sys.argv[1], "wb").write(b"".join(records))
PY
note() { # NUMBER TEXT: a green note at a place of its own
    printf '0\r\n0\r\n0\r\n%s\r\n3000\r\n%s' $(($1 * 1500)) "$2" >"$dir/Memovane $1.txt"
}
note 3 "Zebre crossing"
note 7 "a plain note"
note 9 "no word here"

start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
read -r bx by _ <<<"$(window_geometry "$bar")"

# The archive window, then its find field with Ctrl+F.
click_control "$bx" "$by" "archive button"
arch=$(wait_window_name "Notes from the Past" 5)
wait_eq 5 "$arch" "the archive window's keyboard" active_window
xdotool key ctrl+f
find=$(wait_window_name Find 5)
wait_eq 5 "$find" "the find field's keyboard" active_window
xdotool type --delay 40 "zebre"
sleep 1
shot=$E2E_TMP/archive-find.png
screenshot "$shot"
keep_screenshot "$shot"
# Enter: the next (the oldest); Enter again: round to the newest match.
xdotool key Return
sleep 0.3
xdotool key Return
sleep 0.3
xdotool key Escape
wait_until 5 "Escape did not close the find field" bash -c "! xdotool search --onlyvisible --name '^Find\$' >/dev/null"
wait_eq 5 "$arch" "the keyboard back in the archive window" active_window

# What is on show, recovered into the first free slot (note 1), is record 99,999.
read -r ax ay _ <<<"$(window_geometry "$arch")"
click_control "$ax" "$ay" "recover button"
sleep 0.2
click_control "$ax" "$ay" "slot choice" 0
wait_until 5 "the archive window did not close after recovering" \
    bash -c "! xdotool search --onlyvisible --name '^Notes from the Past\$' >/dev/null"
assert_file_bytes "$dir/Memovane 1.txt" '1\r\n0\r\n0\r\n1500\r\n3000\r\nthe Z\350bre of record 99999\r\n'

# Shift+Enter from the newest goes round to the oldest.
click_control "$bx" "$by" "archive button"
arch=$(wait_window_name "Notes from the Past" 5)
wait_eq 5 "$arch" "the archive window's keyboard" active_window
xdotool key ctrl+f
find=$(wait_window_name Find 5)
wait_eq 5 "$find" "the find field's keyboard" active_window
xdotool type --delay 40 "ZEBRE"
sleep 1
xdotool key shift+Return
sleep 0.3
xdotool key Escape
read -r ax ay _ <<<"$(window_geometry "$arch")"
click_control "$ax" "$ay" "recover button"
sleep 0.2
click_control "$ax" "$ay" "slot choice" 0
wait_until 5 "the archive window did not close after the second recovery" \
    bash -c "! xdotool search --onlyvisible --name '^Notes from the Past\$' >/dev/null"
assert_file_bytes "$dir/Memovane 2.txt" '2\r\n0\r\n0\r\n3000\r\n3000\r\na ZEBRE, the oldest\r\n'

# The bar: Ctrl+F, the word; notes 1, 2 (just recovered) and 3 are marked, 7 and 9 not.
xdotool windowactivate --sync "$bar"
wait_eq 5 "$bar" "the bar's keyboard" active_window
xdotool key ctrl+f
find=$(wait_window_name Find 5)
wait_eq 5 "$find" "the bar's find field's keyboard" active_window
xdotool type --delay 40 "zebre"
sleep 0.5
shot=$E2E_TMP/bar-find.png
screenshot "$shot"
keep_screenshot "$shot"
mark_of() { # NUMBER: the colour of the mark's place under the number
    local x y
    read -r x y <<<"$(control_point "$bx" "$by" "note button" "$1")"
    pixel_at "$x" $((y + 8)) "$shot"
}
marked=$(mark_of 3)
[[ $marked != "$(mark_of 7)" ]] || fail "note 3's number looks as note 7's: $marked"
assert_eq "$marked" "$(mark_of 1)" "note 1's mark"
assert_eq "$(mark_of 7)" "$(mark_of 9)" "notes 7 and 9 unmarked"
# Enter three times: notes 1, 2 and 3 open at their places; the keyboard stays in the field.
for n in 1 2 3; do
    xdotool key Return
    wait_until 5 "Enter did not open note $n" window_at $((n * 100)) 200
done
wait_eq 5 "$find" "the find field's keyboard after opening notes" active_window
xdotool key Escape

# memovane --find WORD to the running copy: the bar's find field holds the word, with the keyboard.
later_find() { # WORD: a later copy asks the running one, and ends at once
    E2E_STARTS=$((E2E_STARTS + 1))
    QT_QPA_PLATFORM=xcb "$MEMOVANE_BIN" --find "$1" >"$E2E_TMP/memovane.$E2E_STARTS.log" 2>&1 &
    local later=$!
    e2e_track "$later"
    wait_exit "$later" 5
    assert_eq 0 "$E2E_EXIT_STATUS" "exit status of memovane --find $1"
}
later_find "plain note"
find=$(wait_window_name Find 5)
wait_eq 5 "$find" "the find field's keyboard after --find" active_window
xdotool key Return
wait_until 5 "Enter after --find did not open note 7" window_at 700 200
xdotool key Escape
wm_close "$bar"
wait_exit "$pid" 5

# With the bar hidden in auto-hide mode it comes forward with the field.
start_memovane 4
pid=$MEMOVANE_PID
# Its icon is docked once it is the running copy, which then answers later ones.
wait_until 15 "no notification-area icon in auto-hide mode" tray_docked
xdotool search --onlyvisible --name '^Memovane$' >/dev/null && fail "the bar is shown in auto-hide mode"
later_find "no word"
find=$(wait_window_name Find 5)
bar=$(wait_window_name Memovane 5)
wait_eq 5 "$find" "the find field's keyboard with the bar brought back" active_window
xdotool key Return
wait_until 5 "Enter did not open note 9" window_at 900 200
xdotool key Escape
wm_close "$bar"
wait_exit "$pid" 5

# With no copy running, --find starts one, which shows its field once its bar is up.
start_memovane --find zebre
pid=$MEMOVANE_PID
find=$(wait_window_name Find 15)
bar=$(wait_window_name Memovane 5)
wait_eq 5 "$find" "the find field's keyboard after a start by --find" active_window
xdotool key Return
wait_until 5 "Enter did not open note 1 after a start by --find" window_at 100 200
xdotool key Escape
wm_close "$bar"
wait_exit "$pid" 5
