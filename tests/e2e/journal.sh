#!/usr/bin/env bash
# Typing survives a kill -9: text typed into note 1 and left unsaved comes back at the next start,
# in the note's window and named in one message, while the note's file stays as it was. Closing
# the bar afterwards saves the open note as always, and no journal is left. The journal is kept in
# this machine's state folder, never beside the notes.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

dir=$MEMOVANE_DATA_DIR
note1=$dir/"Memovane 1.txt"
# Under $XDG_STATE_HOME/memovane/, in the folder of this data folder.
journal_exists() { compgen -G "$XDG_STATE_HOME/memovane/*/.Memovane 1.journal" >/dev/null; }
text="typed, never saved"

# The visible note window of PID: as wide as a note, and neither the bar nor the notice (both
# titled Memovane; the icon is far narrower).
note_of() { wide_window_of "$1" not_titled_memovane; }

# The text of the note window's text box, which has the keyboard: copied to the clipboard.
copied_text() {
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null || true
}

# --- A run that types and is killed.
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_until 15 "no bar" bar_of "$pid")
read -r cx cy _ <<<"$(window_geometry "$bar")"
click_control "$cx" "$cy" "note button" 1
note=$(wait_until 5 "note 1 did not open" note_of "$pid")
read -r nx ny _ <<<"$(window_geometry "$note")"
placed="$nx $ny"
click_control "$nx" "$ny" "note text" 0 57 53
sleep 0.2
xdotool type --delay 20 "$text"
sleep 2
[[ ! -e $note1 ]] || fail "note 1 was saved while typing"
journal_exists || fail "no journal 2 s after typing"
[[ -z $(find "$dir" -name '*journal*') ]] || fail "a journal is in the data folder"
kill -KILL "$pid"
wait_exit "$pid" 5

# --- The next start brings the typing back, unsaved.
start_memovane
pid=$MEMOVANE_PID
notice=$(wait_until 15 "no message about the notes brought back" notice_of "$pid")
sleep 0.3
screenshot "$E2E_TMP/journal-restored.png"
keep_screenshot "$E2E_TMP/journal-restored.png"
# Its words are checked by the widget test (tst_journal): a message box offers no text to X.
xdotool windowactivate --sync "$notice" key Return
wait_until 5 "the message stays" bash -c "! xwininfo -id $notice 2>/dev/null | grep -q IsViewable"
[[ -z $(notice_of "$pid") ]] || fail "a second message"

note=$(wait_until 5 "note 1 is not shown" note_of "$pid")
read -r nx ny _ <<<"$(window_geometry "$note")"
assert_eq "$placed" "$nx $ny" "note 1's place"
click_control "$nx" "$ny" "note text" 0 57 53
sleep 0.2
shown=$(copied_text)
assert_eq "$text" "$shown" "note 1's text"
[[ ! -e $note1 ]] || fail "restoring wrote note 1's file"
journal_exists || fail "the journal went before the note was saved"

# --- Closing the bar without saving saves the open note, as always; the journal goes.
bar=$(bar_of "$pid")
wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after closing the bar"
assert_file_bytes "$note1" "0\\r\\n0\\r\\n0\\r\\n400\\r\\n400\\r\\n$text"
leftover=$(find "$dir" "$XDG_STATE_HOME" -name '.Memovane *.journal*')
[[ -z $leftover ]] || fail "journal files left after an orderly end: $leftover"
echo "journal: restored after kill -9, saved at the bar's close"
