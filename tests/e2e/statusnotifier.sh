#!/usr/bin/env bash
# The notification-area icon under a StatusNotifier host, as KDE Plasma, LXQt, Xfce's plugin and
# GNOME's AppIndicator extension are: lxqt-panel with its status-notifier plugin alone, on a session
# bus and an X server of this test's own. There the icon is an item on the bus, drawn by the panel,
# and no pointer hover reaches the program: in auto-hide mode a click on the icon brings the bar
# back and starts the countdown, after which the bar hides again with the pointer away; the icon's
# tool tip says so; the right-click menu (the panel draws it from the program's menu over the bus)
# brings the bar forward with the keyboard, and its "Quit" ends the program, the open notes saved.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup
for tool in lxqt-panel dbus-daemon dbus-send; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh)"
done

# shellcheck source=../../scripts/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
# The program goes first, then what the test started around it.
trap e2e_session_cleanup EXIT
start_xvfb 401 500 "$E2E_TMP/xvfb.log"
export DISPLAY=$xvfb_display
start_openbox "$E2E_TMP/openbox.log"
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_helper "$E2E_TMP/dbus.log" dbus-daemon --session --nofork --nopidfile --address="unix:path=$E2E_TMP/bus"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_TMP/bus
wait_until 10 "the session bus did not come up" \
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames >/dev/null

# A panel along the bottom edge with the status notifier alone; the plugin is also the watcher
# that items register with.
export XDG_CONFIG_HOME=$E2E_TMP/config
mkdir -p "$XDG_CONFIG_HOME/lxqt"
cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<'EOF'
[General]
__userfile__=true
panels=panel1

[panel1]
plugins=statusnotifier
position=Bottom
desktop=0
panelSize=32
iconSize=22
width=100
width-percent=true
hidable=false

[statusnotifier]
alignment=Right
type=statusnotifier
EOF
start_helper "$E2E_TMP/panel.log" lxqt-panel
watcher() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null
}
host_registered() { watcher IsStatusNotifierHostRegistered | grep -q 'boolean true'; }
wait_until 15 "lxqt-panel's status notifier did not take the watcher's name" host_registered

bar_window() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Memovane$' 2>/dev/null); do
        [[ $(pid_of "$id") == "$pid" ]] && xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 552' && { echo "$id"; return 0; }
    done
    return 1
}
bar_shown() { bar_window >/dev/null; }
bar_hidden() { ! bar_shown; }
# The bus name of the program's item, once it has registered with the watcher.
item() { watcher RegisteredStatusNotifierItems | grep -o '"[^"]*/StatusNotifierItem"' | tr -d '"' | cut -d/ -f1 | grep .; }
item_property() {
    dbus-send --session --print-reply --dest="$1" /StatusNotifierItem org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierItem "string:$2"
}
# Where the panel draws the icon: the middle of the yellow of the note in the panel's strip.
icon_point() {
    convert "$E2E_TMP/panel.png" -depth 8 txt:- 2>/dev/null | awk -F'[,: ()]+' '
        /^[0-9]/ && $3 >= 200 && $4 >= 180 && $5 <= 120 { n++; sx += $1; sy += $2 }
        END { if (n < 20) exit 1; printf "%d %d\n", sx / n, 992 + sy / n }'
}
panel_drawn_icon() { import -window root -crop 1280x32+0+992 +repage "$E2E_TMP/panel.png" 2>/dev/null && icon_point >/dev/null; }
park_pointer() { xdotool mousemove 640 300; } # clear of the bar and the panel
# The menu the panel draws from the program's: a window of the panel's that the window manager
# leaves alone, with the program's three entries.
menu_open() {
    local id h
    for id in $(xdotool search --onlyvisible --class '^lxqt-panel$' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        read -r _ _ _ h <<<"$(window_geometry "$id")"
        ((h >= 60)) && return 0 # not a tool tip
    done
    return 1
}
no_menu() { ! menu_open; }

printf '0\r\n0\r\n1\r\n600\r\n600\r\nyellow note' >"$MEMOVANE_DATA_DIR/Memovane 2.txt"
park_pointer
start_memovane 2
pid=$MEMOVANE_PID
name=$(wait_until 15 "the program registered no item with the watcher" item)
wait_until 10 "the panel did not draw the program's icon" panel_drawn_icon
read -r icon_x icon_y <<<"$(icon_point)"
shot=$E2E_TMP/statusnotifier-icon.png
screenshot "$shot"
keep_screenshot "$shot"

# --- The tool tip says what a click does.
tip=$(item_property "$name" ToolTip)
grep -q 'string "Memovane: click to show the bar"' <<<"$tip" || fail "the icon's tool tip: $tip"

# --- Started hidden; the pointer resting on the icon brings nothing (no hover reaches the program).
sleep 3 # past the splash
bar_hidden || fail "the bar shows at the start in auto-hide mode"
xdotool mousemove "$icon_x" "$icon_y"
sleep 1
bar_hidden || fail "the bar came with the pointer over a StatusNotifier icon, which tells no hover"

# --- A click brings it back and starts the countdown; with the pointer away it hides again.
xdotool click 1
wait_until 3 "the bar did not come with a click on the icon" bar_shown
bar=$(bar_window)
shot=$E2E_TMP/statusnotifier-shown.png
screenshot "$shot"
keep_screenshot "$shot"
park_pointer
start_ms=$(_e2e_now_ms)
wait_until 6 "the bar did not hide with the pointer away" bar_hidden
elapsed=$(($(_e2e_now_ms) - start_ms))
((elapsed >= 1000)) || fail "the bar hid ${elapsed} ms after the click, before its countdown of 2 s"

# --- While the pointer is over the bar it stays; it hides once the pointer has left.
xdotool mousemove "$icon_x" "$icon_y" click 1
wait_until 3 "the bar did not come with a second click" bar_shown
read -r bx by bw bh <<<"$(window_geometry "$bar")"
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((bx + 100 + step * 20)) $((by + 5))
    sleep 0.5
done
bar_shown || fail "the bar hid while the pointer moved over it"
park_pointer
wait_until 6 "the bar did not hide after the pointer left it" bar_hidden

# --- The menu, drawn by the panel: "Show Memovane" brings the bar forward with the keyboard.
xdotool mousemove "$icon_x" "$icon_y" click 3
wait_until 5 "no menu after a right click on the icon" menu_open
sleep 0.3
shot=$E2E_TMP/statusnotifier-menu.png
screenshot "$shot"
keep_screenshot "$shot"
xdotool key --delay 50 Down Return
wait_until 3 "the bar did not come with Show Memovane" bar_shown
wait_eq 3 "$(bar_window)" "active window after Show Memovane" active_window

# --- Quit from the menu: the program ends as at the bar's close.
xdotool mousemove "$icon_x" "$icon_y" click 3
wait_until 5 "no menu after a right click on the icon" menu_open
xdotool key --delay 50 Down Down Down Down Return
wait_exit "$pid" 10
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after Quit from the panel's menu"
wait_until 5 "the item stayed registered after the program ended" bash -c "! dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:$name | grep -q 'boolean true'"
echo "statusnotifier: icon in lxqt-panel, tool tip, click and countdown, menu's Show and Quit passed"
