#!/usr/bin/env bash
# The notification-area icon's menu in trayer, opened with a right click: "Show Memovane" brings
# the bar forward with the keyboard, "Notes from the Past" opens the archive window, which follows
# a deletion made while it is open, "Hide All Notes" puts the open notes away and back, and "Quit"
# ends the program as the bar's close button does, the
# open notes saved; in auto-hide mode too.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

dir=$MEMOVANE_DATA_DIR

# The menu: the program's one window besides the icon's that the window manager leaves alone
# (override-redirect).
menu_of() {
    local id icon
    icon=$(tray_icon) || icon=0
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        ((id != icon)) || continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && { echo "$id"; return 0; }
    done
    return 1
}
no_menu_of() { ! menu_of "$1" >/dev/null; }
# choose PID N SHOT: a right click on the icon, then the menu's entry N (1-4) by the keyboard; the
# screenshot SHOT, when given, is taken with the menu open.
choose() {
    local pid=$1 n=$2 shot=${3:-} icon ix iy iw ih
    icon=$(tray_icon)
    read -r ix iy iw ih <<<"$(window_geometry "$icon")"
    xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 3
    wait_until 5 "no menu after a right click on the icon" menu_of "$pid" >/dev/null
    if [[ -n $shot ]]; then
        sleep 0.3
        screenshot "$shot"
    fi
    xdotool key --delay 50 $(printf 'Down %.0s' $(seq "$n")) Return
    wait_until 3 "the menu stayed open" no_menu_of "$pid"
}
archive_window() { xdotool search --onlyvisible --name '^Notes from the Past$' 2>/dev/null | head -n 1; }
archive_shown() { [[ -n $(archive_window) ]]; }

printf 'from before\r\n0\r\n0\r\n0\r\n0\r\n0\r\nfrom before\r\n\001\r\n' >"$dir/Memovane Archive.txt"
printf '2\r\n0\r\n0\r\n800\r\n800\r\nto delete' >"$dir/Memovane 2.txt"

start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wait_until 15 "the icon did not dock in trayer" tray_docked
read -r bx by _ <<<"$(window_geometry "$bar")"

# --- The bar brought forward: it takes the keyboard from the note being typed in.
type_into_note_3 "$bx" "$by" "saved by quit" >/dev/null
shot=$E2E_TMP/traymenu.png
choose "$pid" 1 "$shot"
keep_screenshot "$shot"
wait_eq 3 "$bar" "active window after Show Memovane" active_window

# --- From the keyboard: Shift+F10 on the bar opens the icon's menu and Escape closes it, the
# keyboard back on the bar; the context-menu key opens it too, its first entry chosen.
xdotool key shift+F10
wait_until 3 "Shift+F10 on the bar opened no menu" menu_of "$pid" >/dev/null
xdotool key Escape
wait_until 3 "Escape did not close the menu" no_menu_of "$pid"
wait_eq 3 "$bar" "active window after the menu closed" active_window
xdotool key Menu
wait_until 3 "the context-menu key on the bar opened no menu" menu_of "$pid" >/dev/null
xdotool key --delay 50 Down Return
wait_until 5 "Notes from the Past did not open from the menu the context-menu key opened" archive_shown

# --- The archive window, which follows the file while it is open.
choose "$pid" 2
wait_until 5 "Notes from the Past did not open from the menu" archive_shown
arch=$(archive_window)
read -r ax ay _ <<<"$(window_geometry "$arch")"
sleep 0.3
assert_eq "255 255 128" "$(pixel_at $((ax + 200)) $((ay + 300)))" "the archived note's colour (yellow)"
click_control "$bx" "$by" "note button" 2
wait_until 5 "note 2 did not open at 53,53" window_at 53 53 >/dev/null
click_control 53 53 "delete button"
sleep 0.2
click_control 53 53 "Delete?"
wait_until 5 "note 2 did not close after Delete?" no_window_at 53 53
# Still on the note it showed, which is now the second: the newer arrow leads to the deleted note.
sleep 0.3
assert_eq "255 255 128" "$(pixel_at $((ax + 200)) $((ay + 300)))" "the archive window after the deletion"
click_control "$ax" "$ay" "newer button"
wait_eq 3 "128 255 128" "the deleted note (green) one step newer" pixel_at $((ax + 200)) $((ay + 300))

# --- Every note away and back from the menu: note 3 with its typing, where it was.
choose "$pid" 3
wait_until 5 "note 3 stayed in sight after Hide All Notes" no_window_at 80 80
shot=$E2E_TMP/traymenu-notes-away.png
screenshot "$shot"
keep_screenshot "$shot"
choose "$pid" 3
wait_until 5 "note 3 did not come back at 80,80 with Show All Notes" window_at 80 80 >/dev/null

# --- Quit: the open note is saved, as at the bar's close.
choose "$pid" 4
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after Quit"
assert_file_bytes "$dir/Memovane 3.txt" '0\r\n0\r\n0\r\n1200\r\n1200\r\nsaved by quit'
[[ -f $dir/"Memovane Options.txt" ]] || fail "no options file after Quit"

# --- Auto-hide: the bar hidden, the menu works the same.
rm "$dir/Memovane Archive.txt"
xdotool mousemove 900 150
start_memovane 3
pid=$MEMOVANE_PID
wait_until 15 "the icon did not dock in trayer (auto-hide)" tray_docked
choose "$pid" 2
wait_until 5 "Notes from the Past did not open from the menu in auto-hide mode" archive_shown
choose "$pid" 4
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after Quit in auto-hide mode"
echo "tray menu: ok"
