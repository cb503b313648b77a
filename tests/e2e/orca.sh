#!/usr/bin/env bash
# What Orca, the screen reader, says as the program is used from the keyboard: each change (a close,
# a change made on another machine with and without its number focused, a save, a delete, the
# archive's steps, a recovery, emptying it, every note put away and back, a note whose due time
# came) is spoken as a notice of its own, beside what the focus reads; the windows are read as
# frames, and the note's colour and size as the checked choices. Orca runs on this test's own buses
# with its debug log, which holds every line it speaks.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup
command -v orca >/dev/null || fail "orca is missing: scripts/install-deps.sh installs it"
# shellcheck source=a11y_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/a11y_lib.sh"
start_accessibility_buses
# What it says, and the program, in English.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES

note() { # NUMBER IMPORTANCE TEXT: a note file at its default place, colour 0, size S
    printf '0\r\n0\r\n%s\r\n%s\r\n%s\r\n%s' "$2" $(($1 * 400)) $(((($1 - 1) % 10 + 1) * 400)) "$3" \
        >"$MEMOVANE_DATA_DIR/Memovane $1.txt"
}
note 2 2 "red and open"
# Shared by Syncthing (its mark): the changes below come from another machine.
mkdir "$MEMOVANE_DATA_DIR/.stfolder"
printf '%s\r\n0\r\n0\r\n0\r\n400\r\n400\r\n%s\r\n\001\r\n' "1/3/26 at 11:00:00" "newer text" "1/2/26 at 10:00:00" \
    "older text" >"$MEMOVANE_DATA_DIR/Memovane Archive.txt"

# Orca with settings of its own (no first-start questions, nothing written to the user's), and no
# speech server: the one it would start is a command that fails, so nothing needs a sound card. Its
# debug log still has a "SPEECH OUTPUT" line for each thing it speaks.
orca_home=$E2E_TMP/orca-home
mkdir -p "$orca_home/prefs"
cat >"$orca_home/prefs/user-settings.conf" <<'END'
{"general": {"enableSpeech": true}, "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}}
END
orca_log=$E2E_TMP/orca.log
HOME=$orca_home XDG_CONFIG_HOME=$orca_home/config XDG_DATA_HOME=$orca_home/data XDG_CACHE_HOME=$orca_home/cache \
    SPEECHD_CMD=/bin/false start_helper "$E2E_TMP/orca.out" /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_line_log.py" \
    -u "$orca_home/prefs" --debug-file "$orca_log"
spoken=0 # lines of what Orca said that the test has gone past

# What Orca has said, a line each.
speech() { grep -a "SPEECH OUTPUT" "$orca_log" 2>/dev/null | sed -E "s/^[0-9:.]+ - SPEECH OUTPUT: '(.*)' ?(\{.*| voice=.*)?$/\1/"; }
_said() {
    local found
    found=$(speech | tail -n +$((spoken + 1)) | grep -n -m1 -F -- "$1" | cut -d: -f1) || return 1
    spoken=$((spoken + found))
}
# says TEXT: waits until Orca says a line that holds TEXT, after the line matched before.
says() {
    _said "$1" 2>/dev/null || wait_until 6 "Orca did not say '$1'; since line $spoken it said: $(speech | tail -n +$((spoken + 1)) | tr '\n' '|')" _said "$1"
    echo "ok: Orca said: $1"
}
keys() { xdotool key --delay 30 "$@"; }
file_holds() { [[ -f $MEMOVANE_DATA_DIR/$1 ]] && grep -q "$2" "$MEMOVANE_DATA_DIR/$1"; }
no_file() { [[ ! -e $MEMOVANE_DATA_DIR/$1 ]]; }

# Orca listens once it has said so.
says "Screen reader on."

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_memovane
bar=$(wait_window_name Memovane 15)
# Note 2 stands at 800, 800 twips.
wait_until 5 "red note 2 did not open by itself" window_at 53 53 >/dev/null
xdotool windowactivate --sync "$bar"
says "Memovane frame."
says "Note 1, empty push button."

# --- Return on the open note's number closes it; the number's new state is spoken.
keys Tab
says "Note 2, saved, red importance, open push button."
keys Return
wait_until 5 "Return on number 2 did not close note 2" no_window_at 53 53
says "notification Note 2, saved, red importance."
# --- Another machine changes the focused number's note, then one whose number has no focus.
note 2 1 "changed elsewhere"
says "notification Changed on another machine: Note 2, saved, yellow importance."
note 3 0 "arrived from elsewhere"
says "notification Changed on another machine: Note 3, saved, green importance."
# --- Space opens note 2 with the keyboard in its text; Ctrl+S saves it.
keys space
says "Note 2 frame."
says "Note 2 text."
# Slowly: keys pass through Orca on their way, and a quick Ctrl+S may overtake them.
xdotool type --delay 80 "Typed"
sleep 0.3
keys ctrl+s
wait_until 5 "Ctrl+S did not save note 2" file_holds "Memovane 2.txt" "Typedchanged elsewhere"
says "notification Note 2, saved, yellow importance."
# --- The colour and size columns tell which choice is the note's: from the text, Tab to the colour
# button, Space, and on past the row's buttons into the column; Escape goes back to the button.
keys space
says "Note 2 text."
keys Tab
says "Select the background color of this note push button."
keys space Tab Tab Tab Tab
says "Yellow check box checked."
keys Tab
says "Orange check box not checked."
keys Escape Tab
says "Select the size of this note push button."
keys space Tab Tab Tab
says "Small check box checked."
keys Tab
says "Medium check box not checked."
keys Escape
# --- Deleted from its row: Tab to the cross, Space, then Tab to "Delete?" and Space.
keys Tab
says "Delete this note push button."
keys space
sleep 0.3
keys Tab Tab
says "Delete? push button."
keys space
wait_until 5 "note 2 was not deleted" no_file "Memovane 2.txt"
says "notification Note 2, empty."
# --- The archive (Shift+Tab from number 1 reaches its button) reads its newest record, then the next
# older one as it steps back, and the newer one again.
xdotool windowactivate --sync "$bar"
keys shift+Tab shift+Tab space
wait_window_name "Notes from the Past" 5 >/dev/null
says "Notes from the Past frame."
says "notification Deleted note 1: This note was deleted on "
keys space
says "notification Deleted note 2: This note was deleted on 1/3/26 at 11:00:00."
# Back at the newest record the newer button goes out: the keyboard goes on to the recovery button.
keys Tab space
says "Recover this deleted note push button."
says "notification Deleted note 1: This note was deleted on "
# --- Recovered into the first free number (1): Space, then Tab to the offered 1, and Space.
keys space
sleep 0.3
keys Tab
says "Note 1 push button."
keys space
wait_until 5 "the deleted note was not recovered into note 1" file_holds "Memovane 1.txt" "Typedchanged elsewhere"
says "notification Note 1, saved, yellow importance."
# --- Emptied: the archive's empty button, then "All"; opened again, it says there is nothing. The
# bar's keyboard stays on its archive button meanwhile.
xdotool windowactivate --sync "$bar"
keys space
says "Notes from the Past frame."
keys Tab Tab space
says "Empty the deleted note archive push button."
keys Tab
says "Empty the whole archive push button."
keys space
wait_until 5 "the archive was not emptied" no_file "Memovane Archive.txt"
says "notification There is no record of any deleted notes."
xdotool windowactivate --sync "$bar"
keys space
says "Notes from the Past frame."
says "notification There is no record of any deleted notes."
# --- Every open note put away by a command to the running copy, and back: told once each way.
QT_QPA_PLATFORM=xcb "$MEMOVANE_BIN" --open 1 || fail "--open 1 to the running copy failed"
says "Note 1 frame."
QT_QPA_PLATFORM=xcb "$MEMOVANE_BIN" --hide-notes || fail "--hide-notes to the running copy failed"
says "notification Every open note is put away."
QT_QPA_PLATFORM=xcb "$MEMOVANE_BIN" --show-notes || fail "--show-notes to the running copy failed"
says "notification The notes put away are back."
# --- A due time: note 4, closed and green, comes forward by itself a few seconds on, without the
# keyboard, so its window is not read: the notice says it is due.
note 4 0 "due soon"
says "notification Changed on another machine: Note 4, saved, green importance."
printf '4 %s %s e2e0\r\n' "$(date -u -d '+3 sec' +%Y-%m-%dT%H:%M:%SZ)" "$(date -u +%Y-%m-%dT%H:%M:%S.000Z)" \
    >"$MEMOVANE_DATA_DIR/Memovane Due.txt"
says "notification Due now: Note 4, saved, green importance, open, due."
screenshot "$E2E_TMP/orca.png"
keep_screenshot "$E2E_TMP/orca.png" orca.png
