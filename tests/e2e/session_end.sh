#!/usr/bin/env bash
# The session ends while a note is open with unsaved typing: on SIGTERM, on SIGHUP and on the
# desktop's log-out (an X session manager's SaveYourself with shutdown, then Die) the note is saved
# as on closing the bar, and the options file is written. A checkpoint of the session (SaveYourself
# without shutdown) saves the same and leaves the program running.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

[[ -n ${MEMOVANE_TEST_SM:-} && -x $MEMOVANE_TEST_SM ]] || fail "MEMOVANE_TEST_SM is not an executable: '${MEMOVANE_TEST_SM:-}'"

options=$MEMOVANE_DATA_DIR/"Memovane Options.txt"
note1=$MEMOVANE_DATA_DIR/"Memovane 1.txt"

# The first visible window of PID other than the bar and the tray icon (a note is far wider).
not_window() { [[ $2 != "$1" ]]; }
note_window() { wide_window_of "$1" not_window "$2"; }

# Opens note 1 from the bar, types TEXT into it, and leaves it open and unsaved.
open_and_type() {
    local pid=$1 bar=$2 text=$3 cx cy note nx ny
    read -r cx cy _ <<<"$(window_geometry "$bar")"
    click_control "$cx" "$cy" "note button" 1
    note=$(wait_until 5 "note 1 did not open" note_window "$pid" "$bar")
    read -r nx ny _ <<<"$(window_geometry "$note")"
    # Into the text box, below the row of buttons.
    click_control "$nx" "$ny" "note text" 0 57 53
    sleep 0.2
    xdotool type --delay 20 "$text"
    # Typing reaches the box asynchronously: wait until the window has had time to take it.
    sleep 0.5
}

# The note as on closing the bar (importance 0, default place), and the bar's frame position in
# twips (15 per pixel) in the options file.
check_saved() {
    local text=$1 x y
    read -r x y _ <<<"$2"
    assert_file_bytes "$note1" "0\\r\\n0\\r\\n0\\r\\n400\\r\\n400\\r\\n$text"
    assert_file_bytes "$options" "$((x * 15))\\r\\n$((y * 15))\\r\\n"
}

for sig in TERM HUP; do
    rm -f "$note1" "$options"
    start_memovane
    pid=$MEMOVANE_PID
    bar=$(wait_window_name Memovane 15)
    text="typed before SIG$sig"
    open_and_type "$pid" "$bar" "$text"
    [[ ! -e $note1 ]] || fail "note 1 was saved before SIG$sig"
    frame=$(frame_geometry "$bar")
    kill "-$sig" "$pid"
    wait_exit "$pid" 5
    assert_eq 0 "$E2E_EXIT_STATUS" "exit status after SIG$sig"
    check_saved "$text" "$frame"
done

# --- The desktop's session manager (one of the test's own): a checkpoint, then the log-out.
rm -f "$note1" "$options"
sm_out=$E2E_TMP/sm.out
"$MEMOVANE_TEST_SM" >"$sm_out" 2>"$E2E_TMP/sm.err" &
sm_pid=$!
e2e_track "$sm_pid"
sm_has() { grep -qx "$1" "$sm_out"; }
wait_until 5 "the session manager did not start" grep -q '^SESSION_MANAGER=' "$sm_out"
SESSION_MANAGER=$(sed -n 's/^SESSION_MANAGER=//p' "$sm_out")
export SESSION_MANAGER
start_memovane
unset SESSION_MANAGER
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wait_until 5 "memovane did not register with the session manager" sm_has registered
text="typed before a checkpoint"
open_and_type "$pid" "$bar" "$text"
[[ ! -e $note1 ]] || fail "note 1 was saved before the checkpoint"

# A checkpoint of a session that goes on: everything is saved and the program keeps running.
frame=$(frame_geometry "$bar")
kill -USR2 "$sm_pid"
wait_until 5 "the session manager did not send the checkpoint" sm_has checkpoint
wait_until 5 "memovane did not answer the checkpoint" sm_has "save-yourself-done 1"
check_saved "$text" "$frame"
sleep 0.5
_e2e_alive "$pid" || fail "memovane ended at a checkpoint of the session"
[[ -n $(note_window "$pid" "$bar") ]] || fail "note 1 closed at a checkpoint of the session"

# The log-out: typing since the checkpoint is saved too, and the program ends.
text="$text, and before the log-out"
xdotool type --delay 20 ", and before the log-out"
sleep 0.5
frame=$(frame_geometry "$bar")
kill -USR1 "$sm_pid"
wait_until 5 "the session manager did not send the session end" sm_has save-yourself
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after the log-out"
check_saved "$text" "$frame"
