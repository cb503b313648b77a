#!/usr/bin/env bash
# The Windows program under Wine, started from its unpacked zip on the X display of scripts/test.sh:
# the splash, then the bar with its title and size, drawn in the native style, and with the archive
# window fixed in size; a yellow note in the data folder (the program's own folder) opens by itself
# above the bar; a note typed (journalled in the local application data)
# and saved from the bar, byte for byte on disk (Windows-1252, CR LF); a second start on the same folder brings the first copy's bar forward
# and ends without a second bar; a note e-mailed through a mail program that fails, its text put on the
# clipboard with a message; the bar's place kept in the options file across a restart; with
# auto-hide, the bar shown while the pointer is over the notification-area icon and hidden again.
# usage: e2e.sh WORKDIR   (with WINEPREFIX made by scripts/test-windows.sh)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=../e2e/lib.sh
source "$root/tests/e2e/lib.sh"

[[ -n ${DISPLAY:-} && -n ${WINEPREFIX:-} ]] || fail "needs DISPLAY and WINEPREFIX"
xdpyinfo >/dev/null 2>&1 || fail "no X server answers on DISPLAY=$DISPLAY"
zip=$(compgen -G "$root/build-windows/Memovane-*-windows-x64.zip" | head -1) || fail "no zip in build-windows/"
E2E_TMP=$1/e2e
mkdir -p "$E2E_TMP"
shots=$root/build-windows/e2e-shots
mkdir -p "$shots"

# A key for é, for the typing below; the keyboard map is put back at the end.
free_key=$(xmodmap -pke | awk 'NF == 3 && $2 > 8 && !k {k = $2} END {print k}')
[[ -n $free_key ]] || fail "no free keycode for é"
xmodmap -e "keycode $free_key = eacute"
restore_keys() {
    xmodmap -e "keycode $free_key =" 2>/dev/null || true
    e2e_cleanup
}
trap 'exit 1' USR1
trap restore_keys EXIT

(cd "$E2E_TMP" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
app=$E2E_TMP/Memovane
[[ -f $app/memovane.exe ]] || fail "no memovane.exe in $zip"

# The program keeps its data beside itself; nothing of the Linux tests' environment reaches it.
start_wine() {
    E2E_STARTS=$((E2E_STARTS + 1))
    local log=$E2E_TMP/memovane.$E2E_STARTS.log
    (cd "$E2E_TMP" && exec env -u QT_QPA_PLATFORM -u MEMOVANE_DATA_DIR -u XDG_DATA_HOME wine "$app/memovane.exe" "$@") >"$log" 2>&1 &
    MEMOVANE_PID=$!
    e2e_track "$MEMOVANE_PID"
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Viewable windows of the program titled exactly TITLE (Wine names untitled ones after the
# program), one id a line, bottom of the stack first.
windows_titled() {
    local id
    for id in $(xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" 'index($0, t) && /memovane\.exe/ {print $1}'); do
        viewable "$id" && echo "$id"
    done
    return 0
}
first_titled() { windows_titled "$1" | head -1 | grep .; }
bar_count() { windows_titled Memovane | wc -l; }

# The viewable window of the program whose client area is X Y W H.
window_with_geometry() {
    local id
    for id in $(windows_titled memovane); do
        [[ $(window_geometry "$id") == "$*" ]] && { echo "$id"; return 0; }
    done
    return 1
}

# Position of window ID's top-level (its frame, when managed) in the root's stacking order, as
# xwininfo lists it: 1 is the top.
stack_index() {
    local id=$1 rootid parent
    rootid=$(xwininfo -root | awk '/Window id:/ {print $4}')
    for _ in {1..10}; do
        parent=$(xwininfo -tree -id "$id" 2>/dev/null | awk '/Parent window id:/ {print $4}')
        [[ -n $parent ]] || fail "window $1 does not exist"
        [[ $parent == "$rootid" ]] && break
        id=$parent
    done
    xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}' | grep -nx "$id" | cut -d: -f1
}
above() { (($(stack_index "$1") < $(stack_index "$2"))); }

# Where the pointer is over the program's icon: Wine docks it in the display's tray (trayer) as a
# small window of its own, or without a tray shows it in a window of its own at the top left.
tray_icon_point() {
    local id x y w h
    id=$(xwininfo -root -tree | awk '/"Wine System Tray":/ {print $1; exit}')
    if [[ -n $id ]] && viewable "$id"; then
        read -r x y _ <<<"$(window_geometry "$id")"
        echo "$((x + 9)) $((y + 10))"
        return 0
    fi
    for id in $(xwininfo -root -tree | awk '/\("explorer\.exe" "explorer\.exe"\)/ {print $1}'); do
        viewable "$id" || continue
        read -r x y w h <<<"$(window_geometry "$id")"
        ((w >= 8 && w <= 40 && h >= 8 && h <= 40)) || continue
        echo "$((x + w / 2)) $((y + h / 2))"
        return 0
    done
    return 1
}

bar_viewable() { [[ -n $(windows_titled Memovane) ]]; }
bar_hidden() { ! bar_viewable; }

painted() { [[ $(pixel_at "$1" "$2") != "0 0 0" ]]; }

shot() {
    screenshot "$E2E_TMP/$1"
    cp "$E2E_TMP/$1" "$shots/$1"
}

data=$app
printf '1\r\n0\r\n1\r\n3000\r\n1500\r\nyellow note' >"$data/Memovane 2.txt"

# --- The splash, then the bar and the yellow note.
start_wine
pid=$MEMOVANE_PID
# 7380 x 4245 twips at 15 per pixel in its fixed dialog border of 3 pixels, centred on the screen.
splash=$(wait_until 60 "the splash did not show" window_with_geometry 391 367 498 289)
wait_until 5 "the splash was not drawn" painted 640 512
shot windows-splash.png
bar=$(wait_until 30 "no bar titled Memovane" first_titled Memovane)
assert_eq "15 406 552 47" "$(window_geometry "$bar")" "bar client x y w h"
wait_until 5 "the splash did not close" bash -c "! xwininfo -id $splash 2>/dev/null | grep -q IsViewable"
# Its record: colour 1, size S, importance yellow, at 3000, 1500 twips = 200, 100 px.
yellow=$(wait_until 10 "the yellow note 2 did not open at 200,100" window_with_geometry 200 100 209 156)
shot windows-bar.png
above "$yellow" "$bar" || fail "the yellow note is not above the bar"
wait_eq 5 "$((bar))" "active window after the start (the notes take no focus)" active_window

# --- The native style (the zip's styles/qwindowsvistastyle.dll) draws the buttons as Wine's theme
# does: a white face inside a grey border, where Qt's own Windows style would draw a light grey
# face inside a white bevel. Note 4's button, away from its caption.
read -r bx by _ <<<"$(window_geometry "$bar")"
assert_eq "174 174 174" "$(pixel_at $((bx + 83)) $((by + 30)))" "the border of note 4's button"
assert_eq "255 255 255" "$(pixel_at $((bx + 87)) $((by + 30)))" "the face of note 4's button"

# --- The bar and the archive window keep their size when something asks for another.
refuses_resize() {
    local before
    before=$(window_geometry "$1")
    xdotool windowsize "$1" 700 300
    sleep 1
    assert_eq "$before" "$(window_geometry "$1")" "$2 after a resize request"
}
refuses_resize "$bar" "the bar"
click_at $((bx + 512 + 16)) $((by + 8 + 16))
archive=$(wait_until 10 "the archive window did not open" first_titled "Notes from the Past")
refuses_resize "$archive" "the archive window"
wm_close "$archive"
wait_until 5 "the archive window did not close" bash -c "! xwininfo -id $archive 2>/dev/null | grep -q IsViewable"

# --- Note 3 from the bar: typed with an accent and a line break, saved with two clicks.
click_at $((bx + 8 + 50 + 12)) $((by + 16 + 12))
# Its default record: size S at 1200, 1200 twips = 80, 80 px.
note=$(wait_until 10 "note 3 did not open at 80,80" window_with_geometry 80 80 209 156)
read -r nx ny _ <<<"$(window_geometry "$note")"
assert_eq "$((bar))" "$(active_window)" "active window after opening note 3"
above "$note" "$bar" || fail "note 3 is not above the bar"
click_at $((nx + 100)) $((ny + 80))
sleep 0.5
xdotool type --delay 40 "Caf"
xdotool key --delay 40 "$free_key"
xdotool type --delay 40 " first"
xdotool key Return
xdotool type --delay 40 "second line"
sleep 0.5
shot windows-typed.png
# The unsaved typing is journalled on this machine alone, not in the data folder.
journal_of_note_3() { compgen -G "$WINEPREFIX/drive_c/users/*/AppData/Local/Memovane/journal-*/.Memovane 3.journal" >/dev/null; }
wait_until 5 "no journal of note 3 in the local application data" journal_of_note_3
[[ -z $(compgen -G "$data/.Memovane*.journal") ]] || fail "a journal was written into the data folder"
# The save button at 2677, 187 twips in the note's client area; two clicks save with green.
save_x=$((nx + 2677 / 15)) save_y=$((ny + 187 / 15))

# --- E-mailed through Wine's mail handler, which starts the mail program and ends with 0 whatever
# comes of it: here a mail program that gets the link and fails. The program cannot confirm such a
# hand-over, so the text is on the clipboard too, and a message says so.
received=$E2E_TMP/received.url
cat >"$E2E_TMP/mailer" <<EOF
#!/bin/sh
printf '%s' "\$1" >"$received.part" && mv "$received.part" "$received"
exit 1
EOF
chmod +x "$E2E_TMP/mailer"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Mailers /t REG_MULTI_SZ /d "$E2E_TMP/mailer" /f >/dev/null 2>&1 ||
    fail "the stand-in mail program could not be registered with Wine"
printf 'on the clipboard before' | xclip -selection clipboard
click_at "$save_x" "$save_y"
sleep 0.5
# The envelope at 2340, 1380 twips, 675 x 255, once the save is armed.
click_at $((nx + 2340 / 15 + 22)) $((ny + 1380 / 15 + 8))
wait_until 15 "the mail program did not get the link" test -s "$received"
assert_eq 'mailto:?body=Caf%C3%A9%20first%0D%0Asecond%20line' "$(cat "$received")" "the link the mail program got"
copied=$(wait_until 10 "no message that the note was copied to the clipboard" first_titled "Note Copied to Clipboard")
assert_eq "$(printf 'Caf\303\251 first\nsecond line')" "$(xclip -o -selection clipboard | tr -d '\r')" "the clipboard after the e-mail click"
shot windows-mail-fallback.png
wm_close "$copied"
wait_until 5 "the message did not close" bash -c "! xwininfo -id $copied 2>/dev/null | grep -q IsViewable"
viewable "$note" || fail "note 3 closed with the e-mail click"
[[ ! -e $data/"Memovane 3.txt" ]] || fail "the e-mail click saved the note"

click_at "$save_x" "$save_y"
sleep 0.5
[[ ! -e $data/"Memovane 3.txt" ]] || fail "the first click on save wrote the note"
click_at "$save_x" "$save_y"
wait_until 10 "note 3 did not close after the second click on save" bash -c "! xwininfo -id $note 2>/dev/null | grep -q IsViewable"
assert_file_bytes "$data/Memovane 3.txt" '0\r\n0\r\n0\r\n1200\r\n1200\r\nCaf\351 first\r\nsecond line'
wait_until 5 "the journal of note 3 stayed after the save" bash -c "! compgen -G '$WINEPREFIX/drive_c/users/*/AppData/Local/Memovane/journal-*/.Memovane 3.journal'"
wait_eq 3 "0 255 0" "LED 3 after saving" pixel_at $((bx + 8 + 50 + 12)) $((by + 12))

# --- A second start on the same folder: the first copy's bar comes forward, no second bar.
start_wine
second=$MEMOVANE_PID
wait_exit "$second" 60
assert_eq 0 "$E2E_EXIT_STATUS" "exit status of the second start"
assert_eq 1 "$(bar_count)" "bars after the second start"
shot windows-second-start.png

# --- Closing the bar ends the program and writes the bar's place, where the next start puts it.
before=$(window_geometry "$bar")
xdotool windowmove "$bar" 300 200
wait_until 5 "the bar did not move" bash -c "[[ \$(xwininfo -id $bar | awk '/Absolute upper-left X:/ {print \$NF}') != ${before%% *} ]]"
sleep 0.5 # the program hears of the move after the window manager made it
moved=$(window_geometry "$bar")
wm_close "$bar"
wait_exit "$pid" 30
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after closing the bar"
assert_file_bytes "$data/Memovane 2.txt" '1\r\n0\r\n1\r\n3000\r\n1500\r\nyellow note'
# The frame's place as the program sees it, in whole pixels of 15 twips: two CR LF lines.
options=$(od -An -c "$data/Memovane Options.txt" | tr -s ' ' | sed 's/^ //')
[[ $(head -c 100 "$data/Memovane Options.txt" | tr '\r\n' 'RN') =~ ^([0-9]+)RN([0-9]+)RN$ ]] ||
    fail "the options file is not two CR LF lines of numbers: $options"
((BASH_REMATCH[1] % 15 == 0 && BASH_REMATCH[2] % 15 == 0)) || fail "the options file is not in whole pixels: $options"

start_wine
pid=$MEMOVANE_PID
bar=$(wait_until 30 "no bar titled Memovane after the restart" first_titled Memovane)
wait_eq 5 "$moved" "bar client x y w h after the restart" window_geometry "$bar"
wm_close "$bar"
wait_exit "$pid" 30
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after closing the bar again"

# --- Auto-hide with a countdown of 2 seconds: the bar starts hidden and lives as the icon.
xdotool mousemove 640 700
start_wine 2
pid=$MEMOVANE_PID
icon=$(wait_until 60 "no notification-area icon of the program" tray_icon_point)
sleep 3 # past the splash
bar_hidden || fail "the bar shows at the start in auto-hide mode"
read -r ix iy <<<"$icon"
xdotool mousemove $((ix - 2)) $((iy - 2))
xdotool mousemove "$ix" "$iy"
wait_until 5 "the bar did not come with the pointer over the icon" bar_viewable
shot windows-autohide.png
xdotool mousemove 640 700
wait_until 10 "the bar did not hide once the pointer had left it" bar_hidden
xdotool mousemove $((ix - 2)) $((iy - 2))
xdotool mousemove "$ix" "$iy"
bar=$(wait_until 5 "the bar did not come back" first_titled Memovane)
wm_close "$bar"
wait_exit "$pid" 30
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after closing the bar in auto-hide mode"
echo "windows e2e: splash, bar, native style, fixed sizes, yellow note, typed, e-mailed and saved note, second start, close and restart, auto-hide passed under Wine"
