#!/usr/bin/env bash
# Commands to the running copy, with its bar shown and with it hidden in auto-hide mode: --open N
# (the note with the keyboard in it), --new TEXT and --new - (the clipboard) into the first free
# slot, --hide-notes / --show-notes / --toggle-notes (the notes away and back with their typing,
# colour, size and place), --show (the bar, also from hiding). A command that finds no copy starts
# one, without auto-hide, and carries it out there; one that finds no free slot says so; one that
# meets a copy from before commands, which drops it, has that copy show its bar and says it is
# older. Bad input ends at once with a message and status 2.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

dir=$MEMOVANE_DATA_DIR
export XDG_RUNTIME_DIR=$E2E_TMP/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Notes 1 and 2 saved green and closed; note 3 green, closed, at 80,80; note 5 yellow, size M, open
# at 400,80. The first free slot is note 4.
seed() {
    rm -f "$dir"/*
    printf '0\r\n0\r\n0\r\n9000\r\n9000\r\none' >"$dir/Memovane 1.txt"
    printf '0\r\n0\r\n0\r\n9000\r\n9000\r\ntwo' >"$dir/Memovane 2.txt"
    printf '0\r\n0\r\n0\r\n1200\r\n1200\r\nthree' >"$dir/Memovane 3.txt"
    printf '3\r\n1\r\n1\r\n6000\r\n1200\r\nfive' >"$dir/Memovane 5.txt"
}

# command ARGS...: a later copy with these arguments, its status in E2E_EXIT_STATUS, its error
# output in $E2E_TMP/command.err; it must end within 3 s, taking no splash's two seconds.
command_ends() {
    local started=$(_e2e_now_ms)
    E2E_STARTS=$((E2E_STARTS + 1))
    QT_QPA_PLATFORM=xcb "$MEMOVANE_BIN" "$@" >"$E2E_TMP/memovane.$E2E_STARTS.log" 2>"$E2E_TMP/command.err" &
    local pid=$!
    e2e_track "$pid"
    wait_exit "$pid" 3
    (($(_e2e_now_ms) - started < 1900)) || fail "memovane $* took $(($(_e2e_now_ms) - started)) ms: a splash's wait?"
}
command_does() {
    command_ends "$@"
    assert_eq 0 "$E2E_EXIT_STATUS" "exit status of memovane $*"
}

map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ {print $NF}'; }
# The window of PID that is not among the ids in BEFORE (a blank-separated list): the one it opened.
new_window_of() {
    local pid=$1 before=" $2 " id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [[ $before == *" $id "* ]] || { echo "$id"; return 0; }
    done
    return 1
}
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | tr '\n' ' '; }
# Ctrl+S in the active note: it saves and closes; the file then ends with TEXT.
save_active_note() {
    local file=$1 text=$2
    xdotool key ctrl+s
    wait_until 5 "$file did not come to end with '$text'" bash -c '[[ $(tail -c '"${#text}"' "$1") == "$2" ]]' _ "$file" "$text"
}

# --- Bad input: a message, status 2, no display needed.
for bad in 0 21 x; do
    env -u DISPLAY "$MEMOVANE_BIN" --open "$bad" 2>"$E2E_TMP/bad.err" && fail "--open $bad ended with status 0"
    status=$?
    assert_eq 2 "$status" "exit status of --open $bad"
    grep -q "from 1 to 20, not \"$bad\"" "$E2E_TMP/bad.err" || fail "--open $bad: no clear message: $(cat "$E2E_TMP/bad.err")"
done
env -u DISPLAY "$MEMOVANE_BIN" --help | grep -q -- '--toggle-notes' || fail "--help does not list the commands"

# every_command_with_the_bar WHAT: the commands, with the bar as the running copy $pid has it.
every_command_with_the_bar() {
    local what=$1 before note five at5 colour five_at
    # --open N: the closed note opens with the keyboard in its text.
    before=$(windows_of "$pid")
    command_does --open 3
    note=$(wait_until 5 "$what: --open 3 opened no note at 80,80" window_at 80 80)
    wait_eq 3 "$note" "$what: active window after --open 3" active_window
    xdotool type --delay 20 "typed "
    save_active_note "$dir/Memovane 3.txt" "typed three"

    # --new TEXT: the first free slot, note 4, holding it, with the keyboard.
    before=$(windows_of "$pid")
    command_does --new "from the command line"
    note=$(wait_until 5 "$what: --new opened no note" new_window_of "$pid" "$before")
    wait_eq 3 "$note" "$what: active window after --new" active_window
    save_active_note "$dir/Memovane 4.txt" "from the command line"

    # --new -: the running copy's clipboard.
    # xclip serves the selection until it ends; -quiet keeps it in the foreground, as a job of ours.
    printf 'from the clipboard' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
    e2e_track $!
    before=$(windows_of "$pid")
    command_does --new -
    note=$(wait_until 5 "$what: --new - opened no note" new_window_of "$pid" "$before")
    wait_eq 3 "$note" "$what: active window after --new -" active_window
    save_active_note "$dir/Memovane 6.txt" "from the clipboard"

    # --hide-notes and back: note 5, with typing not saved, as it was.
    five=$(wait_until 5 "$what: note 5 is not open at 400,80" window_at 400 80)
    command_does --open 5
    wait_eq 3 "$five" "$what: active window after --open 5" active_window
    xdotool type --delay 20 "unsaved "
    five_at=$(frame_geometry "$five")
    colour=$(pixel_at 500 200)
    local files
    files=$(data_state "$dir")
    command_does --hide-notes
    wait_eq 3 IsUnMapped "$what: note 5 after --hide-notes" map_state "$five"
    screenshot "$E2E_TMP/commands-$what-away.png"
    keep_screenshot "$E2E_TMP/commands-$what-away.png"
    command_does --show-notes
    wait_eq 3 IsViewable "$what: note 5 after --show-notes" map_state "$five"
    wait_eq 3 "$five_at" "$what: note 5's place and size after --show-notes" frame_geometry "$five"
    wait_eq 3 "$colour" "$what: note 5's colour after --show-notes" pixel_at 500 200
    command_does --toggle-notes
    wait_eq 3 IsUnMapped "$what: note 5 after the first --toggle-notes" map_state "$five"
    # A note opened while the others are away shows by itself.
    command_does --open 3
    note=$(wait_until 5 "$what: --open 3 with the notes away opened nothing" window_at 80 80)
    assert_eq IsUnMapped "$(map_state "$five")" "$what: note 5 while note 3 opened"
    command_does --toggle-notes
    wait_eq 3 IsViewable "$what: note 5 after the second --toggle-notes" map_state "$five"
    assert_eq "$files" "$(data_state "$dir")" "$what: the files while the notes went away and back"
    screenshot "$E2E_TMP/commands-$what-back.png"
    keep_screenshot "$E2E_TMP/commands-$what-back.png"
    command_does --open 5
    wait_eq 3 "$five" "$what: active window after --open 5" active_window
    save_active_note "$dir/Memovane 5.txt" "unsaved five"
    command_does --open 3
    save_active_note "$dir/Memovane 3.txt" "typed three"
}

# --- The bar shown.
seed
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
every_command_with_the_bar shown
command_does --open 3
note=$(wait_until 5 "--open 3 opened no note at 80,80" window_at 80 80)
wait_eq 3 "$note" "active window after --open 3" active_window
command_does --show
wait_eq 3 "$bar" "active window after --show" active_window
wm_close "$bar"
wait_exit "$pid" 10

# --- The bar hidden in auto-hide mode: the notes still come, and --show brings the bar back.
seed
xdotool mousemove 1000 900
start_memovane 20
pid=$MEMOVANE_PID
wait_until 15 "the icon did not dock in trayer" tray_docked
wait_until 15 "note 5 did not open" window_at 400 80 >/dev/null
every_command_with_the_bar hidden
[[ -z $(bar_of "$pid") ]] || fail "the bar came out of hiding for a note's command"
command_does --show
bar=$(wait_until 5 "--show did not bring the hidden bar" bar_of "$pid")
wait_eq 3 "$bar" "active window after --show from hiding" active_window

wm_close "$bar"
wait_exit "$pid" 10

# --- No free slot: told, status 1, nothing opened.
for n in $(seq 1 20); do
    printf '0\r\n0\r\n0\r\n9000\r\n9000\r\nfull' >"$dir/Memovane $n.txt"
done
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
before=$(windows_of "$pid")
E2E_STARTS=$((E2E_STARTS + 1))
QT_QPA_PLATFORM=xcb "$MEMOVANE_BIN" --new "no room" >"$E2E_TMP/memovane.$E2E_STARTS.log" 2>"$E2E_TMP/command.err" &
later=$!
e2e_track "$later"
notice=$(wait_until 5 "no notice that no slot is free" notice_of "$later")
xdotool windowactivate --sync "$notice" key Return
wait_exit "$later" 5
assert_eq 1 "$E2E_EXIT_STATUS" "exit status of --new with no free slot"
grep -q "no free note" "$E2E_TMP/command.err" || fail "--new with no free slot: $(cat "$E2E_TMP/command.err")"
assert_eq "$before" "$(windows_of "$pid")" "windows after --new with no free slot"
wm_close "$bar"
wait_exit "$pid" 10

# --- A command that finds no copy starts one: no auto-hide, the note open with the keyboard.
seed
start_memovane --open 3
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
note=$(wait_until 5 "a start by --open 3 opened no note at 80,80" window_at 80 80)
wait_eq 3 "$note" "active window after a start by --open 3" active_window
command_does --toggle-notes
wait_eq 3 IsUnMapped "note 3 after --toggle-notes to the copy started by a command" map_state "$note"
socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'memovane-*' | head -n 1)
[[ -n $socket ]] || fail "no socket of the running copy in $XDG_RUNTIME_DIR"
wm_close "$bar"
wait_exit "$pid" 10

# --- A copy from before commands: it answers "show" and drops anything else unanswered.
python3 - "$socket" "$E2E_TMP/older.log" <<'EOF' &
import os, socket, sys
path, log = sys.argv[1], sys.argv[2]
if os.path.exists(path):
    os.unlink(path)
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(path)
s.listen(4)
with open(log, "w") as out:
    out.write("listening\n")
    out.flush()
    while True:
        c, _ = s.accept()
        line = b""
        while not line.endswith(b"\n") and len(line) < 64:
            b = c.recv(1)
            if not b:
                break
            line += b
        out.write(repr(line) + "\n")
        out.flush()
        if line == b"show\n":
            c.sendall(b"shown\n")
        c.close()
EOF
older=$!
e2e_track "$older"
wait_until 5 "the older copy does not listen" grep -qs listening "$E2E_TMP/older.log"
# The folder's lock says a copy runs: a lock holder of the test's own.
exec {lock}<"$dir"
flock -n "$lock" || fail "cannot lock the data folder as a running copy would"
E2E_STARTS=$((E2E_STARTS + 1))
QT_QPA_PLATFORM=xcb "$MEMOVANE_BIN" --open 3 >"$E2E_TMP/memovane.$E2E_STARTS.log" 2>"$E2E_TMP/command.err" &
later=$!
e2e_track "$later"
notice=$(wait_until 5 "no notice that the running copy is older" notice_of "$later")
xdotool windowactivate --sync "$notice" key Return
wait_exit "$later" 5
assert_eq 1 "$E2E_EXIT_STATUS" "exit status of --open 3 to an older copy"
grep -q "older and does not know this command" "$E2E_TMP/command.err" || fail "no word of the older copy: $(cat "$E2E_TMP/command.err")"
assert_eq "$(printf "%s\n" listening "b'command 6\\n'" "b'show\\n'")" "$(cat "$E2E_TMP/older.log")" "what the older copy was asked"
exec {lock}<&-
kill "$older"
echo "commands: ok"
