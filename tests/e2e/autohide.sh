#!/usr/bin/env bash
# Auto-hide with the notification-area icon in trayer: started with "3" the bar stays hidden and
# the icon is docked; the pointer over the icon, or a click on it, brings the bar back; with the
# pointer away it hides again about 3 s later; a minimised bar hides and comes back the same way.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

bar_shown() { xdotool search --onlyvisible --name '^Memovane$' >/dev/null 2>&1; }
bar_hidden() { ! bar_shown; }
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }
park_pointer() { xdotool mousemove 900 150; } # clear of the bar, the icon and trayer

park_pointer
start_memovane 3
pid=$MEMOVANE_PID
wait_until 15 "the icon did not dock in trayer" tray_docked
icon=$(tray_icon)
read -r ix iy iw ih <<<"$(window_geometry "$icon")"
icon_x=$((ix + iw / 2))
icon_y=$((iy + ih / 2))

# --- Started hidden: no bar shows while the program settles.
deadline=$(($(now_ms) + 1000))
while (($(now_ms) < deadline)); do
    bar_hidden || fail "the bar showed at a start with an argument"
    sleep "$E2E_POLL"
done

shot=$E2E_TMP/autohide_tray.png
screenshot "$shot"
convert "$shot" -crop "$((iw + 120))x$((ih + 20))+$((ix - 110))+$((iy - 10))" +repage -scale 400% "$E2E_TMP/autohide_icon.png"
keep_screenshot "$shot"
keep_screenshot "$E2E_TMP/autohide_icon.png"
# The yellow note: about a third of the icon's window is its yellow.
yellow=$(convert "$shot" -crop "${iw}x${ih}+${ix}+${iy}" +repage -fx '(r > 0.78 && g > 0.7 && b < 0.47) ? 1 : 0' \
    -format '%[fx:round(mean * w * h)]' info:) || fail "cannot read the icon from the screenshot"
((yellow * 5 >= iw * ih)) || fail "the docked icon shows $yellow yellow pixels of $((iw * ih)), not the yellow note"

# --- The pointer passing over the icon brings the bar back; away from it, it hides ~3 s later.
xdotool mousemove "$icon_x" "$icon_y"
bar=$(wait_window_name Memovane 5)
shown_at=$(now_ms)
park_pointer
wait_until 8 "the bar did not hide with the pointer away" bar_hidden
elapsed=$(($(now_ms) - shown_at))
((elapsed >= 2500 && elapsed <= 6000)) || fail "the bar hid ${elapsed} ms after it showed, not about 3000"

# --- With the pointer resting on the bar it stays past the countdown.
xdotool mousemove "$icon_x" "$icon_y"
bar=$(wait_window_name Memovane 5)
read -r bx by _ <<<"$(window_geometry "$bar")"
xdotool mousemove $((bx + 300)) $((by + 4))
stay_until=$(($(now_ms) + 3600))
while (($(now_ms) < stay_until)); do
    bar_shown || fail "the bar hid with the pointer over it"
    sleep "$E2E_POLL"
done
park_pointer
wait_until 8 "the bar did not hide after the pointer left it" bar_hidden

# --- A click alone: the pointer rests on the icon (away from the bar) until the bar has hidden,
# then a click there, without a move, brings it back.
xdotool mousemove "$icon_x" "$icon_y"
wait_window_name Memovane 5 >/dev/null
wait_until 8 "the bar did not hide with the pointer resting on the icon" bar_hidden
xdotool click 1
bar=$(wait_window_name Memovane 5)
assert_eq "15 406 552 47" "$(window_geometry "$bar")" "bar client x y w h when brought back"

# --- Minimised, the bar hides; the icon restores it to its normal state and place.
xdotool windowminimize "$bar"
wait_until 5 "the minimised bar did not hide" bar_hidden
park_pointer
xdotool mousemove "$icon_x" "$icon_y"
bar=$(wait_window_name Memovane 5)
wait_eq 3 "15 406 552 47" "bar client x y w h after being minimised" window_geometry "$bar"
state=$(net_wm_state "$bar")
[[ $state != *_NET_WM_STATE_HIDDEN* ]] || fail "the restored bar is still minimised ($state)"

wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after closing the bar"
